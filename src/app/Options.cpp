// Command-line parsing.
#include "app/Options.h"
#include "output/Capture.h"

#include "script/Script.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

// Every option, for the forms --name=value and for suggesting the nearest
// to a misspelt one; those that take a value are marked.
struct OptionName {
    const char* name;
    bool takesValue;
};
constexpr OptionName OptionNames[] = {
    {"--help", false},      {"--version", false},    {"--new", true},
    {"--windowed", false},  {"--fullscreen", false}, {"--batch", false},
    {"--stats", false},     {"--edit", false},       {"--headless", false},
    {"--start", true},      {"--end", true},         {"--capture", true},
    {"--fps", true},        {"--size", true},        {"--no-vsync", false},
    {"--fixed-step", true}, {"--frames-to", true},   {"--check", false},
    {"--strict", false},    {"--trace", false},      {"--timeline-image", true},
    {"--dt", true},         {"--frames", true},      {"--scenes", true},
    {"--fast", false},
};

const OptionName* FindOption(std::string_view name)
{
    for (const OptionName& option : OptionNames)
        if (name == option.name)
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
std::string UnknownOption(const char* arg)
{
    const std::string_view word = arg;
    const OptionName* nearest = nullptr;
    size_t best = 3;
    for (const OptionName& option : OptionNames) {
        const std::string_view name = option.name;
        const size_t distance =
            word.size() >= 4 && name.substr(0, word.size()) == word ? 1 : Distance(word, name);
        if (distance < best) {
            best = distance;
            nearest = &option;
        }
    }
    std::string text = std::string("unknown option ") + arg;
    if (nearest)
        text += std::string("; did you mean ") + nearest->name + "?";
    return text;
}

// The words of the command line with each --name=value cut in two, as
// --name value; an option that takes no value given one is an error.
std::vector<std::string> SplitValues(int argc, char** argv, std::string& error)
{
    std::vector<std::string> words;
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const size_t equals = arg.find('=');
        if (i == 0 || arg.substr(0, 2) != "--" || equals == std::string_view::npos) {
            words.emplace_back(arg);
            continue;
        }
        const std::string name(arg.substr(0, equals));
        const OptionName* option = FindOption(name);
        if (option && !option->takesValue) {
            error = name + " takes no value";
            return {};
        }
        words.push_back(name);
        words.emplace_back(arg.substr(equals + 1));
    }
    return words;
}

// The smallest and largest side --size takes.
constexpr unsigned MinSide = 64;
constexpr unsigned MaxSide = 8192;

bool ParseUnsigned(const char* text, unsigned& value)
{
    if (!text || !*text)
        return false;
    char* end = nullptr;
    const unsigned long parsed = std::strtoul(text, &end, 10);
    if (*end != '\0' || text[0] == '-' || parsed > 0xFFFFFFFFul)
        return false;
    value = static_cast<unsigned>(parsed);
    return true;
}

bool ParseList(const char* text, std::vector<unsigned>& values)
{
    values.clear();
    std::string list = text ? text : "";
    size_t begin = 0;
    for (;;) {
        const size_t comma = list.find(',', begin);
        const std::string item =
            list.substr(begin, comma == std::string::npos ? std::string::npos : comma - begin);
        unsigned value = 0;
        if (!ParseUnsigned(item.c_str(), value))
            return false;
        values.push_back(value);
        if (comma == std::string::npos)
            return true;
        begin = comma + 1;
    }
}

bool IsOption(const char* arg) { return arg[0] == '-' && arg[1] == '-'; }

// WxH, both within what a window, the renderer and the encoder all take.
bool ParseSize(const char* text, int& width, int& height)
{
    unsigned w = 0, h = 0;
    const char* x = text ? std::strchr(text, 'x') : nullptr;
    if (!x || !ParseUnsigned(std::string(text, x).c_str(), w) || !ParseUnsigned(x + 1, h))
        return false;
    if (w < MinSide || h < MinSide || w > MaxSide || h > MaxSide)
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// A bar typed without quotes loses its '#' and all that follows to the
// shell: say how to keep it.
std::string TimeError(const char* option, const char* value)
{
    std::string text = std::string(option) + " needs a time: =MS or #BAR.BEAT";
    if (!value || (*value >= '0' && *value <= '9'))
        text += " (quote a bar, or the shell drops it: " + std::string(option) + " '#40')";
    return text;
}

// The script or project a tool option names, if one follows it.
bool TakeProject(Options& options, int argc, char** argv, int& i)
{
    if (i + 1 >= argc || IsOption(argv[i + 1]))
        return true;
    if (!options.project.empty())
        return false;
    options.project = argv[++i];
    return true;
}

// A time as a script writes it: =ms or #bar[.beat[.fraction]].
bool IsScriptTime(const char* text)
{
    if (!text || (text[0] != '=' && text[0] != '#') || !text[1])
        return false;
    for (const char* c = text + 1; *c; ++c)
        if (!(*c >= '0' && *c <= '9') && !(text[0] == '#' && *c == '.'))
            return false;
    return true;
}

} // namespace

Options ParseOptions(int wordCount, char** givenWords)
{
    Options options;
    std::vector<std::string> words = SplitValues(wordCount, givenWords, options.error);
    if (!options.error.empty())
        return options;
    std::vector<char*> pointers;
    for (std::string& word : words)
        pointers.push_back(word.data());
    pointers.push_back(nullptr);
    const int argc = static_cast<int>(words.size());
    char** argv = pointers.data();
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (!std::strcmp(arg, "--help") || !std::strcmp(arg, "-h")) {
            options.help = true;
        } else if (!std::strcmp(arg, "--version")) {
            options.version = true;
        } else if (!std::strcmp(arg, "--new")) {
            if (i + 1 >= argc || IsOption(argv[i + 1])) {
                options.error = "--new needs a folder to make the project in";
                return options;
            }
            options.newProject = argv[++i];
        } else if (!std::strcmp(arg, "--windowed")) {
            options.windowed = true;
        } else if (!std::strcmp(arg, "--fullscreen")) {
            options.fullscreen = true;
        } else if (!std::strcmp(arg, "--batch")) {
            options.batch = true;
        } else if (!std::strcmp(arg, "--stats")) {
            options.stats = true;
        } else if (!std::strcmp(arg, "--edit")) {
            options.edit = true;
        } else if (!std::strcmp(arg, "--headless")) {
            options.headless = true;
        } else if (!std::strcmp(arg, "--start") || !std::strcmp(arg, "--end")) {
            if (i + 1 >= argc || !IsScriptTime(argv[i + 1])) {
                options.error = TimeError(arg, i + 1 < argc ? argv[i + 1] : nullptr);
                return options;
            }
            (arg[2] == 's' ? options.start : options.end) = argv[++i];
        } else if (!std::strcmp(arg, "--capture")) {
            if (i + 1 >= argc || IsOption(argv[i + 1])) {
                options.error = "--capture needs a video file, such as night.mp4";
                return options;
            }
            options.capture = argv[++i];
        } else if (!std::strcmp(arg, "--fps")) {
            if (i + 1 >= argc || !ParseUnsigned(argv[i + 1], options.fps)) {
                options.error = "--fps needs a number of frames per second";
                return options;
            }
            options.fpsGiven = true;
            ++i;
        } else if (!std::strcmp(arg, "--size")) {
            if (i + 1 >= argc || !ParseSize(argv[i + 1], options.width, options.height)) {
                options.error = "--size needs WIDTHxHEIGHT, each from " + std::to_string(MinSide) +
                                " to " + std::to_string(MaxSide) + ", such as 1920x1080";
                return options;
            }
            options.sizeGiven = true;
            ++i;
        } else if (!std::strcmp(arg, "--no-vsync")) {
            options.noVsync = true;
        } else if (!std::strcmp(arg, "--fast")) {
            options.fast = true;
        } else if (!std::strcmp(arg, "--fixed-step")) {
            // A step of 0 would never move the clock: the run would not end.
            if (i + 1 >= argc || !ParseUnsigned(argv[i + 1], options.fixedStepMs) ||
                options.fixedStepMs == 0) {
                options.error = "--fixed-step needs a number of milliseconds, 1 or more";
                return options;
            }
            options.fixedStep = true;
            ++i;
        } else if (!std::strcmp(arg, "--frames-to")) {
            if (i + 1 >= argc || IsOption(argv[i + 1])) {
                options.error = "--frames-to needs a folder";
                return options;
            }
            options.framesTo = argv[++i];
        } else if (!std::strcmp(arg, "--check")) {
            options.check = true;
            if (!TakeProject(options, argc, argv, i)) {
                options.error = "one project at a time: " + options.project + " and " + argv[i + 1];
                return options;
            }
        } else if (!std::strcmp(arg, "--strict")) {
            options.strict = true;
        } else if (!std::strcmp(arg, "--trace")) {
            options.trace = true;
            if (!TakeProject(options, argc, argv, i)) {
                options.error = "one project at a time: " + options.project + " and " + argv[i + 1];
                return options;
            }
        } else if (!std::strcmp(arg, "--timeline-image")) {
            if (i + 1 >= argc || IsOption(argv[i + 1])) {
                options.error = "--timeline-image needs a picture file, such as timeline.png";
                return options;
            }
            options.timelineImage = argv[++i];
            if (!TakeProject(options, argc, argv, i)) {
                options.error = "one project at a time: " + options.project + " and " + argv[i + 1];
                return options;
            }
        } else if (!std::strcmp(arg, "--dt")) {
            if (i + 1 >= argc || !ParseList(argv[i + 1], options.traceDt)) {
                options.error = "--dt needs a comma list of milliseconds, such as 16,17";
                return options;
            }
            options.traceDtGiven = true;
            ++i;
        } else if (!std::strcmp(arg, "--frames")) {
            unsigned frames = 0;
            if (i + 1 >= argc || !ParseUnsigned(argv[i + 1], frames)) {
                options.error = "--frames needs a number of frames";
                return options;
            }
            options.traceFrameLimit = true;
            options.traceFrames = frames;
            ++i;
        } else if (!std::strcmp(arg, "--scenes")) {
            std::vector<unsigned> scenes;
            if (i + 1 >= argc || !ParseList(argv[i + 1], scenes)) {
                options.error = "--scenes needs a comma list of scene numbers, such as 0,3";
                return options;
            }
            options.traceScenes.clear();
            for (unsigned scene : scenes) {
                if (scene >= static_cast<unsigned>(Script::MaxScenes)) {
                    options.error = "--scenes: scene numbers run from 0 to " +
                                    std::to_string(Script::MaxScenes - 1);
                    return options;
                }
                options.traceScenes.push_back(static_cast<int>(scene));
            }
            options.traceScenesGiven = true;
            ++i;
        } else if (IsOption(arg) || (arg[0] == '-' && arg[1] != '\0')) {
            options.error = UnknownOption(arg);
            return options;
        } else if (!options.project.empty()) {
            options.error = "one project at a time: " + options.project + " and " + arg;
            return options;
        } else {
            options.project = arg;
        }
    }
    if (options.windowed && options.fullscreen)
        options.error = "--windowed and --fullscreen exclude each other";
    if (options.check && options.trace)
        options.error = "--check and --trace exclude each other";
    if (options.strict && !options.check)
        options.error = "--strict goes with --check";
    if (!options.capture.empty() && (options.check || options.trace || !options.framesTo.empty()))
        options.error = "--capture plays alone: not with --check, --trace or --frames-to";
    if (!options.timelineImage.empty() &&
        (options.check || options.trace || !options.capture.empty()))
        options.error = "--timeline-image draws alone: not with --check, --trace or --capture";
    // The authoring window plays live: a video, a report or a picture of the
    // timeline would silently leave it out.
    if (options.edit && (!options.capture.empty() || options.check || options.trace ||
                         !options.timelineImage.empty()))
        options.error = "--edit plays in a window: not with --capture, --check, --trace or "
                        "--timeline-image";
    if (options.fpsGiven && options.capture.empty())
        options.error = "--fps is for --capture";
    if (!options.capture.empty() && (options.fps < MinCaptureFps || options.fps > MaxCaptureFps))
        options.error = "--fps must be from " + std::to_string(MinCaptureFps) + " to " +
                        std::to_string(MaxCaptureFps) + ", not " + std::to_string(options.fps);
    if (!options.capture.empty() && (options.width % 2 != 0 || options.height % 2 != 0))
        options.error = "a video's sides are even: --size " + std::to_string(options.width) + "x" +
                        std::to_string(options.height) + " is not";
    if (options.headless && options.capture.empty() && options.framesTo.empty() && !options.stats &&
        !options.check && !options.trace && options.timelineImage.empty())
        options.error = "--headless shows nothing: give --frames-to DIR, or --stats";
    // A video and frame files always keep the presentation's look.
    if (options.fast && (!options.capture.empty() || !options.framesTo.empty()))
        options.error = "--fast is for playing live: a video or frame files keep the full look";
    if (options.fast && (options.check || options.trace || !options.timelineImage.empty()))
        options.error =
            "--fast is for playing: --check, --trace and --timeline-image draw no frame";
    if (!options.trace &&
        (options.traceDtGiven || options.traceFrameLimit || options.traceScenesGiven))
        options.error = "--dt, --frames and --scenes are for --trace";
    if (!options.newProject.empty() &&
        (options.check || options.trace || !options.capture.empty() ||
         !options.timelineImage.empty() || !options.project.empty()))
        options.error = "--new makes a project and does nothing else";
    if (options.trace && options.traceDt.back() == 0 && !options.traceFrameLimit)
        options.error = "--dt ending in 0 never reaches the end: give --frames too";
    return options;
}

const char* UsageText()
{
    return "Usage: demo [OPTIONS] [PROJECT]\n"
           "Plays the presentation in PROJECT, a folder that holds data/script.txt;\n"
           "every file its script names is read from that folder. Without PROJECT it\n"
           "plays the project the current folder is in (this folder's, or the nearest\n"
           "one above it), or, where there is none, the one that comes with the\n"
           "program. Escape or closing the window ends it.\n"
           "Files written (--frames-to, --capture, --timeline-image) are named\n"
           "relative to the current folder. An option's value may also follow it\n"
           "after '=' (--capture=night.mp4).\n"
           "\n"
           "  --windowed        answer the display question with No, without asking\n"
           "  --fullscreen      answer the display question with Yes, without asking\n"
           "  --batch           never wait for a person: no question (windowed unless\n"
           "                    --fullscreen), message boxes go to stderr as\n"
           "                    CAPTION: TEXT\n"
           "  --fixed-step MS   advance the frame clock by exactly MS milliseconds (1\n"
           "                    or more) per frame instead of measuring it\n"
           "  --frames-to DIR   write every presented frame to DIR/000001.png, ...\n"
           "                    (with --start: the timeline's frames from TIME on,\n"
           "                    without the loading screen's)\n"
           "  --no-vsync        present frames as fast as possible instead of in step\n"
           "                    with the display (for benchmarks and FPS readings)\n"
           "  --fast            for a slow machine, when playing live: pictures are\n"
           "                    drawn from their nearest pixel instead of smoothly\n"
           "                    filtered (blockier where scaled, much less work for a\n"
           "                    software renderer); never in --capture or --frames-to\n"
           "  --edit            authoring: a window that reads the script again on\n"
           "                    every save and takes keys: Space pause, Left/Right a\n"
           "                    bar (with Shift a beat), PageUp/PageDown 8 bars, Home\n"
           "                    the start, B/N loop start/end, L loop on/off, R read\n"
           "                    again, H readout on/off, Ctrl+Z/Ctrl+Shift+Z undo/redo;\n"
           "                    an event dragged on the timeline strip, or a value\n"
           "                    given in the slot panel, is written into the script\n"
           "  --stats           at the end, one line on stderr: frames, the median and\n"
           "                    99th percentile frame time, the worst second's fps\n"
           "  --headless        draw off-screen with no display and no sound device\n"
           "                    (with --frames-to, or --stats); the loading screen is drawn\n"
           "                    only when its frames are written, and the frames step\n"
           "                    at 60 a second unless --fixed-step says otherwise\n"
           "  --size WxH        draw at W by H pixels (default 800x600; full screen: the\n"
           "                    display's own size); the 4:3 picture is fitted in,\n"
           "                    centred, with black bars\n"
           "  --start TIME      begin at TIME (=MS or '#BAR.BEAT', quoted so that the\n"
           "                    shell keeps the '#'): the timeline and every effect\n"
           "                    are brought there exactly as a run from the start\n"
           "                    would bring them\n"
           "  --end TIME        stop at TIME\n"
           "  --new DIR         make a new project in DIR to start from: a commented\n"
           "                    script, short music and the pictures, clips, model\n"
           "                    and programs its scenes need\n"
           "  --help            show this text\n"
           "  --version         show the version\n"
           "\n"
           "Making a video (no display needed):\n"
           "  --capture FILE    play the timeline off-line into FILE (.mp4, .mkv or .mov):\n"
           "                    H.264 video (800x600, or --size) with the music as AAC\n"
           "    --fps N         frames per second of the video, 1 to 240 (default 60)\n"
           "\n"
           "Tools for script authors (no display or sound device needed); SCRIPT is\n"
           "a script file or a project folder (default: the project played):\n"
           "  --check [SCRIPT]  load SCRIPT, read every file it names, and report each\n"
           "                    problem as SCRIPT:LINE: MESSAGE on stderr, and each\n"
           "                    line the reader takes for something else than it\n"
           "                    seems as SCRIPT:LINE: warning: MESSAGE; exit status 0\n"
           "                    when it has no problem (warnings allowed), 1 otherwise\n"
           "    --strict        count warnings as problems\n"
           "  --trace [SCRIPT]  load SCRIPT, then play it frame by frame and print one\n"
           "                    JSON object per frame on stdout\n"
           "    --dt LIST       frame times in ms, comma separated; the last repeats\n"
           "                    (default 16)\n"
           "    --frames N      stop after N frames (default: at the end time)\n"
           "    --scenes LIST   parameter blocks to print (default 0,1,2,3,4,5)\n"
           "  --timeline-image FILE [SCRIPT]\n"
           "                    draw SCRIPT into the PNG picture FILE: the music's\n"
           "                    waveform and sections, the bars, the sync pulses and\n"
           "                    a lane per scene (runs, fades, Trig ticks); 32 pixels\n"
           "                    a bar, wider for a timeline under 8 bars (the plot is\n"
           "                    at least 256 pixels) and narrower for one over 248\n"
           "                    bars (at most 7936 pixels)\n"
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
