// Reading the command line into Options, and the --help text, both from
// the one table of options (OptionTable.h).
// Does not: choose the project (ProjectSetup does) or act on the options.
#include "app/Options.h"

#include "app/OptionTable.h"
#include "output/Capture.h"

#include <algorithm>
#include <string_view>

namespace {

const OptionDef* FindOption(std::string_view name)
{
    for (const OptionDef& option : AllOptions())
        if (name == option.name || (option.alias && name == option.alias))
            return &option;
    return nullptr;
}

// Edits (insert, delete, change a letter) from a to b.
size_t Distance(std::string_view a, std::string_view b)
{
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t above = row[j];
            row[j] = std::min({above + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// "unknown option --captur; did you mean --capture?": an option the word
// begins, or one a couple of letters away.
std::string UnknownOption(std::string_view word)
{
    const OptionDef* nearest = nullptr;
    size_t best = 3;
    for (const OptionDef& option : AllOptions()) {
        const std::string_view name = option.name;
        const size_t distance =
            word.size() >= 4 && name.substr(0, word.size()) == word ? 1 : Distance(word, name);
        if (distance < best) {
            best = distance;
            nearest = &option;
        }
    }
    std::string text = "unknown option " + std::string(word);
    if (nearest)
        text += std::string("; did you mean ") + nearest->name + "?";
    return text;
}

// The script or project a tool option names.
bool TakeProject(Options& options, const char* word)
{
    if (!options.project.empty()) {
        options.error = "one project at a time: " + options.project + " and " + word;
        return false;
    }
    options.project = word;
    return true;
}

// One option word (and the words it takes) at argv[i]; false, with the
// reason in options.error, for one the program cannot use.
bool TakeOption(Options& options, OptionSet& given, int argc, char** argv, int& i)
{
    const std::string_view word = argv[i];
    const size_t equals = IsOption(argv[i]) ? word.find('=') : std::string_view::npos;
    const std::string_view name = word.substr(0, equals);
    const char* attached = equals == std::string_view::npos ? nullptr : argv[i] + equals + 1;
    const OptionDef* option = FindOption(name);
    if (!option) {
        options.error = UnknownOption(name);
        return false;
    }
    given |= SetOf(option->id);
    if (attached && option->value == ValueNone && !option->takesScript) {
        options.error = std::string(name) + " takes no value";
        return false;
    }
    // The next word is the value whatever it is, so that a missing one is
    // named as such: where a name is needed, the setter refuses an option.
    const char* value = nullptr;
    if (option->value == ValueNeeded)
        value = attached ? attached : (i + 1 < argc ? argv[++i] : nullptr);
    std::string error;
    if (!option->set(options, value, error)) {
        options.error = error.empty() ? option->badValue : error;
        return false;
    }
    if (!option->takesScript)
        return true;
    // --check=SCRIPT: the value is the script; an empty one names none.
    if (attached && option->value == ValueNone) {
        if (!*attached) {
            options.error = option->badValue;
            return false;
        }
        return TakeProject(options, attached);
    }
    if (i + 1 < argc && !IsOption(argv[i + 1]))
        return TakeProject(options, argv[++i]);
    return true;
}

// What one value means beside the others: a video's rate and sides, and a
// trace that would never end.
std::string ValueRefusal(const Options& options)
{
    if (!options.capture.empty() && (options.fps < MinCaptureFps || options.fps > MaxCaptureFps))
        return "--fps must be from " + std::to_string(MinCaptureFps) + " to " +
               std::to_string(MaxCaptureFps) + ", not " + std::to_string(options.fps);
    if (!options.capture.empty() && (options.width % 2 != 0 || options.height % 2 != 0))
        return "a video's sides are even: --size " + std::to_string(options.width) + "x" +
               std::to_string(options.height) + " is not";
    if (options.trace && options.traceDt.back() == 0 && !options.traceFrameLimit)
        return "--dt ending in 0 never reaches the end: give --frames too";
    return {};
}

// The first combination the table refuses, in the table's order; "" for none.
std::string Refused(OptionSet given)
{
    for (const OptionDef& option : AllOptions()) {
        if (!(given & SetOf(option.id)))
            continue;
        if (option.needs && !(given & option.needs))
            return option.needsText;
        for (const Refusal& refusal : option.excludes)
            if (given & refusal.with)
                return refusal.text;
    }
    return {};
}

constexpr const char* UsageHead =
    "Usage: demo [OPTIONS] [PROJECT]\n"
    "Plays the presentation in PROJECT, a folder that holds data/script.txt;\n"
    "every file its script names is read from that folder. Without PROJECT it\n"
    "plays the project the current folder is in (this folder's, or the nearest\n"
    "one above it), or, where there is none, the one that comes with the\n"
    "program. Escape or closing the window ends it.\n"
    "Files written (--frames-to, --capture, --timeline-image) are named\n"
    "relative to the current folder. An option's value may also follow it\n"
    "after '=' (--capture=night.mp4).\n";

constexpr const char* UsageTail =
    "\n"
    "Examples:\n"
    "  demo --new mine                  make a project in ./mine\n"
    "  demo --check mine                check its script and files\n"
    "  demo --edit mine                 play it, reading it again on each save\n"
    "  demo --start '#40' --windowed    the bundled presentation from bar 40\n"
    "  demo --capture night.mp4         a video of the whole presentation\n"
    "  demo --headless --start '#16' --end '#18' --frames-to frames\n"
    "                                   bars 16 and 17 as PNG files in frames/\n"
    "\n"
    "Exit status: 0 when the run or the check went well, 1 when it did not,\n"
    "2 for a command line it cannot use.\n";

// The column the help lines start in.
constexpr size_t HelpColumn = 20;

} // namespace

Options ParseOptions(int argc, char** argv)
{
    Options options;
    OptionSet given = 0;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (IsOption(arg) || (arg[0] == '-' && arg[1] != '\0')) {
            if (!TakeOption(options, given, argc, argv, i))
                return options;
        } else if (!TakeProject(options, arg)) {
            return options;
        }
    }
    if (!options.project.empty())
        given |= SetOf(OptProject);
    options.error = Refused(given);
    if (options.error.empty())
        options.error = ValueRefusal(options);
    return options;
}

std::string UsageText()
{
    std::string text = UsageHead;
    int group = -1;
    for (const OptionDef& option : AllOptions()) {
        if (option.group != group) {
            group = option.group;
            text += std::string("\n") + HelpHeading(option.group);
        }
        std::string lead = std::string(option.under ? 4 : 2, ' ') + option.name;
        if (option.valueName)
            lead += std::string(" ") + option.valueName;
        if (option.takesScript)
            lead += " [SCRIPT]";
        // Two spaces at least between the option and its help, or a line of its own.
        if (lead.size() + 2 <= HelpColumn)
            lead.resize(HelpColumn, ' ');
        else
            lead += "\n" + std::string(HelpColumn, ' ');
        text += lead;
        for (const char* c = option.help; *c; ++c) {
            text += *c;
            if (*c == '\n')
                text.append(HelpColumn, ' ');
        }
        text += '\n';
    }
    return text + UsageTail;
}

TraceRequest TraceRequestOf(const Options& options)
{
    TraceRequest request;
    request.scriptPath = options.scriptPath;
    request.project = ProjectFolder(options.projectFolder);
    request.dt = options.traceDt;
    request.frameLimit = options.traceFrameLimit;
    request.frames = options.traceFrames;
    request.scenes = options.traceScenes;
    return request;
}

CaptureRequest CaptureRequestOf(const Options& options)
{
    CaptureRequest request;
    request.path = options.capture;
    request.fps = options.fps;
    request.headless = options.headless;
    request.start = options.start;
    request.end = options.end;
    request.scriptPath = options.scriptPath;
    request.project = ProjectFolder(options.projectFolder);
    request.width = options.width;
    request.height = options.height;
    return request;
}
