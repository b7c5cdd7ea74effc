// The table of options, and the functions that fill Options from their
// values.
// Does not: read the command line (Options.cpp does) or open any file.
#include "app/OptionTable.h"

#include "script/Script.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Describes the command line's options as data: each row of OptionTable joins a name, a setter,
// the help text and the options it needs or excludes. Option makes a plain row, and the chained
// calls each return a changed copy, so the table is built while compiling. The setters share one
// signature and return false for a value they cannot use; they fill error only when they have a
// more exact message than the row's own. TableIsWhole checks the finished table at compile time,
// and AllOptions hands its rows out.
constexpr OptionDef Option(OptionId id, const char* name, Setter set, const char* help)
{
    return {id, name, ValueNone, nullptr, set, help};
}

// The field is a template argument, so each flag gets a function of its own that fits Setter and
// the row needs no extra data. The value is ignored and the call cannot fail.
template <bool Options::*Field> bool SetFlag(Options& options, const char*, std::string&)
{
    options.*Field = true;
    return true;
}

// A file or folder to write: a word that is not an option.
template <std::string Options::*Field>
bool SetName(Options& options, const char* value, std::string&)
{
    // With "--frames-to --stats" the next word is refused as a folder, rather than frames being
    // written to one called "--stats". The null test must come first, since IsOption reads the
    // word's characters. No error text is set, so the row's own refusal applies.
    if (!value || !*value || IsOption(value))
        return false;
    options.*Field = value;
    return true;
}

// Reads a decimal number up to 4294967295. On failure value keeps what it held, which the callers
// that parse straight into Options rely on.
bool ParseUnsigned(const char* text, unsigned& value)
{
    if (!text || !*text)
        return false;
    char* end = nullptr;
    const unsigned long parsed = std::strtoul(text, &end, 10);
    // strtoul stops at the first character it cannot use, so a look at *end refuses "12x". It also
    // accepts a minus sign and wraps the result round, hence the test for a leading '-'. Where
    // unsigned long has 64 bits, the upper bound refuses 4294967296, which the cast below would
    // turn into 0.
    if (*end != '\0' || text[0] == '-' || parsed > 0xFFFFFFFFul)
        return false;
    value = static_cast<unsigned>(parsed);
    return true;
}

// Splits at commas and needs a number in every place: null, "", "16," and "16,,17" all fail,
// because an empty item does not parse. After a failure values holds the items read before the bad
// one.
bool ParseList(const char* text, std::vector<unsigned>& values)
{
    values.clear();
    std::string list = text ? text : "";
    size_t begin = 0;
    for (;;) {
        const size_t comma = list.find(',', begin);
        // For "16,17" the first pass finds the comma at 2 and takes "16", then begin becomes 3;
        // the second finds no comma, takes the rest, "17", and ends the loop.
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

// The smallest and largest side --size takes.
constexpr unsigned MinSide = 64;
constexpr unsigned MaxSide = 8192;

// WxH, both within what a window, the renderer and the encoder all take.
bool SetSize(Options& options, const char* text, std::string& error)
{
    unsigned w = 0, h = 0;
    const char* x = text ? std::strchr(text, 'x') : nullptr;
    // Splits at the first 'x', so "800x600x2" fails when "600x2" is parsed. The left part is
    // copied into a string to end it before the 'x'; that temporary lives until the whole
    // condition has been evaluated.
    if (!x || !ParseUnsigned(std::string(text, x).c_str(), w) || !ParseUnsigned(x + 1, h) ||
        w < MinSide || h < MinSide || w > MaxSide || h > MaxSide) {
        // Built from the two constants, so that the message follows a change of the limits. This
        // is why the --size row carries no refusal of its own.
        error = "--size needs WIDTHxHEIGHT, each from " + std::to_string(MinSide) + " to " +
                std::to_string(MaxSide) + ", such as 1920x1080";
        return false;
    }
    // Nothing is stored until both sides have passed, so a refused size leaves the options as they
    // were. MaxSide keeps both casts within an int.
    options.width = static_cast<int>(w);
    options.height = static_cast<int>(h);
    // Tells a typed 800x600 from the same size by default: in full screen, only a typed size
    // replaces the display's own mode.
    options.sizeGiven = true;
    return true;
}

// A time as a script writes it: =ms or #bar[.beat[.fraction]].
bool IsScriptTime(const char* text)
{
    // A lone '=' or '#' is refused here; the loop below would find nothing wrong with it.
    if (!text || (text[0] != '=' && text[0] != '#') || !text[1])
        return false;
    // Dots belong to bars only: "=1500" and "#40.2" pass, "=1.5" does not.
    for (const char* c = text + 1; *c; ++c)
        if (!(*c >= '0' && *c <= '9') && !(text[0] == '#' && *c == '.'))
            return false;
    return true;
}

// A bar typed without quotes loses its '#' and all that follows to the
// shell: say how to keep it.
bool SetTime(std::string& time, const char* option, const char* value, std::string& error)
{
    if (IsScriptTime(value)) {
        time = value;
        return true;
    }
    error = std::string(option) + " needs a time: =MS or #BAR.BEAT";
    // The hint is for the two likely slips: no value at all, which is what an unquoted #40 leaves,
    // and a bare number such as 40. Other words, such as "abc", get the first sentence alone.
    if (!value || (*value >= '0' && *value <= '9'))
        error += " (quote a bar, or the shell drops it: " + std::string(option) + " '#40')";
    return false;
}

// Passes its own name so that the shared message can show it. SetTime writes an error on every
// failure, so the --start and --end rows need no refusal text.
bool SetStart(Options& options, const char* value, std::string& error)
{
    return SetTime(options.start, "--start", value, error);
}

bool SetEnd(Options& options, const char* value, std::string& error)
{
    return SetTime(options.end, "--end", value, error);
}

bool SetFps(Options& options, const char* value, std::string&)
{
    // The result of the parse is both stored and returned, so a refused value also leaves fpsGiven
    // false.
    return options.fpsGiven = ParseUnsigned(value, options.fps);
}

// A step of 0 would never move the clock: the run would not end.
bool SetFixedStep(Options& options, const char* value, std::string&)
{
    // The assignment takes the result of the whole condition. For "0" the parse succeeds and
    // stores 0, but the comparison makes fixedStep false and the value is refused.
    return options.fixedStep = ParseUnsigned(value, options.fixedStepMs) && options.fixedStepMs > 0;
}

bool SetDt(Options& options, const char* value, std::string&)
{
    // ParseList clears the list first, so the typed times replace those already there instead of
    // following them.
    return options.traceDtGiven = ParseList(value, options.traceDt);
}

bool SetFrames(Options& options, const char* value, std::string&)
{
    // Parsed into a local, so that a refused value touches neither the limit nor its flag.
    unsigned frames = 0;
    if (!ParseUnsigned(value, frames))
        return false;
    // A separate flag marks that there is a limit, which leaves 0 free to be an ordinary count.
    options.traceFrameLimit = true;
    options.traceFrames = frames;
    return true;
}

bool SetScenes(Options& options, const char* value, std::string& error)
{
    // Read as unsigned first, because Options keeps scene numbers as int; each is converted only
    // after its range check.
    std::vector<unsigned> scenes;
    if (!ParseList(value, scenes))
        return false;
    // The typed scenes replace the list that was there. This comes after the parse, so a malformed
    // list leaves the old one in place.
    options.traceScenes.clear();
    for (unsigned scene : scenes) {
        // Compared before the cast, so a huge number cannot turn into a negative scene. Numbers
        // start at 0, so MaxScenes itself is already too high.
        if (scene >= static_cast<unsigned>(Script::MaxScenes)) {
            error =
                "--scenes: scene numbers run from 0 to " + std::to_string(Script::MaxScenes - 1);
            return false;
        }
        options.traceScenes.push_back(static_cast<int>(scene));
    }
    options.traceScenesGiven = true;
    return true;
}

// Shared by three rows, so that each of these options gives the same refusal when --trace is
// missing.
constexpr const char* ForTrace = "--dt, --frames and --scenes are for --trace";

// Every option, in the order --help lists them.
// clang-format off
constexpr OptionDef OptionTable[] = {
    Option(OptWindowed, "--windowed", SetFlag<&Options::windowed>,
           "answer the display question with No, without asking")
        .Excludes(SetOf(OptFullscreen), "--windowed and --fullscreen exclude each other"),
    Option(OptFullscreen, "--fullscreen", SetFlag<&Options::fullscreen>,
           "answer the display question with Yes, without asking"),
    Option(OptBatch, "--batch", SetFlag<&Options::batch>,
           "never wait for a person: no question (windowed unless\n"
           "--fullscreen), message boxes go to stderr as\n"
           "CAPTION: TEXT"),
    Option(OptFixedStep, "--fixed-step", SetFixedStep,
           "advance the frame clock by exactly MS milliseconds (1\n"
           "or more) per frame instead of measuring it")
        .Value("MS", "--fixed-step needs a number of milliseconds, 1 or more"),
    Option(OptFramesTo, "--frames-to", SetName<&Options::framesTo>,
           "write every presented frame to DIR/000001.png, ...\n"
           "(with --start: the timeline's frames from TIME on,\n"
           "without the loading screen's)")
        .Value("DIR", "--frames-to needs a folder"),
    Option(OptNoVsync, "--no-vsync", SetFlag<&Options::noVsync>,
           "present frames as fast as possible instead of in step\n"
           "with the display (for benchmarks and FPS readings)"),
    // A video and frame files always keep the presentation's look.
    Option(OptFast, "--fast", SetFlag<&Options::fast>,
           "for a slow machine, when playing live: pictures are\n"
           "drawn from their nearest pixel instead of smoothly\n"
           "filtered (blockier where scaled, much less work for a\n"
           "software renderer); never in --capture or --frames-to")
        .Excludes(SetOf(OptCapture, OptFramesTo),
                  "--fast is for playing live: a video or frame files keep the full look")
        .Excludes(SetOf(OptCheck, OptTrace, OptTimelineImage),
                  "--fast is for playing: --check, --trace and --timeline-image draw no frame"),
    // The authoring window plays live, until it is closed: a video, a report
    // or a picture of the timeline would silently leave it out, and off the
    // screen no one could close it.
    Option(OptEdit, "--edit", SetFlag<&Options::edit>,
           "authoring: a window that reads the script again on\n"
           "every save and takes keys: Space pause, Left/Right a\n"
           "bar (with Shift a beat), PageUp/PageDown 8 bars, Home\n"
           "the start, B/N loop start/end, L loop on/off, R read\n"
           "again, H readout on/off, Ctrl+Z/Ctrl+Shift+Z undo/redo;\n"
           "an event dragged on the timeline strip, or a value\n"
           "given in the slot panel, is written into the script")
        .Excludes(SetOf(OptCapture, OptCheck, OptTrace, OptTimelineImage),
                  "--edit plays in a window: not with --capture, --check, --trace or "
                  "--timeline-image")
        .Excludes(SetOf(OptHeadless),
                  "--edit plays in a window until you close it: not with --headless"),
    Option(OptStats, "--stats", SetFlag<&Options::stats>,
           "at the end, one line on stderr: frames, the median and\n"
           "99th percentile frame time, the worst second's fps"),
    Option(OptHeadless, "--headless", SetFlag<&Options::headless>,
           "draw off-screen with no display and no sound device\n"
           "(with --frames-to, or --stats); the loading screen is drawn\n"
           "only when its frames are written, and the frames step\n"
           "at 60 a second unless --fixed-step says otherwise")
        .Needs(SetOf(OptCapture, OptFramesTo, OptStats, OptCheck, OptTrace, OptTimelineImage),
               "--headless shows nothing: give --frames-to DIR, or --stats"),
    Option(OptSize, "--size", SetSize,
           "draw at W by H pixels (default 800x600; full screen: the\n"
           "display's own size); the 4:3 picture is fitted in,\n"
           "centred, with black bars")
        .Value("WxH", nullptr),
    Option(OptStart, "--start", SetStart,
           "begin at TIME (=MS or '#BAR.BEAT', quoted so that the\n"
           "shell keeps the '#'): the timeline and every effect\n"
           "are brought there exactly as a run from the start\n"
           "would bring them")
        .Value("TIME", nullptr),
    Option(OptEnd, "--end", SetEnd, "stop at TIME")
        .Value("TIME", nullptr),
    Option(OptNew, "--new", SetName<&Options::newProject>,
           "make a new project in DIR to start from: a commented\n"
           "script, short music and the pictures, clips, model\n"
           "and programs its scenes need")
        .Value("DIR", "--new needs a folder to make the project in")
        .Excludes(SetOf(OptCheck, OptTrace, OptCapture, OptTimelineImage, OptProject),
                  "--new makes a project and does nothing else"),
    Option(OptHelp, "--help", SetFlag<&Options::help>, "show this text")
        .Alias("-h"),
    Option(OptVersion, "--version", SetFlag<&Options::version>, "show the version"),

    Option(OptCapture, "--capture", SetName<&Options::capture>,
           "play the timeline off-line into FILE (.mp4, .mkv or .mov):\n"
           "H.264 video (800x600, or --size) with the music as AAC")
        .Value("FILE", "--capture needs a video file, such as night.mp4")
        .In(HelpVideo)
        .Excludes(SetOf(OptCheck, OptTrace, OptFramesTo),
                  "--capture plays alone: not with --check, --trace or --frames-to"),
    Option(OptFps, "--fps", SetFps, "frames per second of the video, 1 to 240 (default 60)")
        .Value("N", "--fps needs a number of frames per second")
        .In(HelpVideo, true)
        .Needs(SetOf(OptCapture), "--fps is for --capture"),

    Option(OptCheck, "--check", SetFlag<&Options::check>,
           "load SCRIPT, read every file it names, and report each\n"
           "problem as SCRIPT:LINE: MESSAGE on stderr, and each\n"
           "line the reader takes for something else than it\n"
           "seems as SCRIPT:LINE: warning: MESSAGE; exit status 0\n"
           "when it has no problem (warnings allowed), 1 otherwise")
        .Script("--check= needs a script or project after '=' (or none: the project played)")
        .In(HelpTools)
        .Excludes(SetOf(OptTrace), "--check and --trace exclude each other"),
    Option(OptStrict, "--strict", SetFlag<&Options::strict>, "count warnings as problems")
        .In(HelpTools, true)
        .Needs(SetOf(OptCheck), "--strict goes with --check"),
    Option(OptTrace, "--trace", SetFlag<&Options::trace>,
           "load SCRIPT, then play it frame by frame and print one\n"
           "JSON object per frame on stdout")
        .Script("--trace= needs a script or project after '=' (or none: the project played)")
        .In(HelpTools),
    Option(OptDt, "--dt", SetDt,
           "frame times in ms, comma separated; the last repeats\n"
           "(default 16)")
        .Value("LIST", "--dt needs a comma list of milliseconds, such as 16,17")
        .In(HelpTools, true)
        .Needs(SetOf(OptTrace), ForTrace),
    Option(OptFrames, "--frames", SetFrames, "stop after N frames (default: at the end time)")
        .Value("N", "--frames needs a number of frames")
        .In(HelpTools, true)
        .Needs(SetOf(OptTrace), ForTrace),
    Option(OptScenes, "--scenes", SetScenes, "parameter blocks to print (default 0,1,2,3,4,5)")
        .Value("LIST", "--scenes needs a comma list of scene numbers, such as 0,3")
        .In(HelpTools, true)
        .Needs(SetOf(OptTrace), ForTrace),
    Option(OptTimelineImage, "--timeline-image", SetName<&Options::timelineImage>,
           "draw SCRIPT into the PNG picture FILE: the music's\n"
           "waveform and sections, the bars, the sync pulses and\n"
           "a lane per scene (runs, fades, Trig ticks); 32 pixels\n"
           "a bar, wider for a timeline under 8 bars (the plot is\n"
           "at least 256 pixels) and narrower for one over 248\n"
           "bars (at most 7936 pixels)")
        .Value("FILE", "--timeline-image needs a picture file, such as timeline.png")
        .Script(nullptr)
        .In(HelpTools)
        .Excludes(SetOf(OptCheck, OptTrace, OptCapture),
                  "--timeline-image draws alone: not with --check, --trace or --capture"),
};
// clang-format on

// Each option once, each group's options together, the help's order.
constexpr bool TableIsWhole()
{
    // One counter per id, all starting at 0. A row listed twice brings its counter to 2 and fails
    // the test below just as a forgotten one does.
    unsigned seen[OptionIdCount] = {};
    HelpGroup group = HelpPlaying;
    for (const OptionDef& option : OptionTable) {
        ++seen[option.id];
        // (Whether it has a setter is checked by the tests: a function's
        // address is no constant under the undefined-behaviour sanitizer.)
        if (option.group < group || !option.help ||
            (option.value == ValueNone) != !option.valueName)
            return false;
        // The group may stay the same or rise from row to row, never fall: a HelpVideo row after a
        // HelpTools row stops the build.
        group = option.group;
    }
    // Covers the ids before OptProject, so a new option's id belongs above it in the enum; one
    // placed after it would escape this check.
    for (unsigned id = 0; id < OptProject; ++id)
        if (seen[id] != 1)
            return false;
    // OptProject has an id only so that sets such as the one --new excludes can name it. It is not
    // typed as an option, so it must have no row.
    return seen[OptProject] == 0;
}
static_assert(TableIsWhole(), "every option needs one row in OptionTable, in the help's order");

} // namespace

// The result only points at the static table: nothing is copied or owned, and the rows stay valid
// for the whole run.
OptionRows AllOptions() { return {OptionTable, sizeof OptionTable / sizeof OptionTable[0]}; }

const char* HelpHeading(HelpGroup group)
{
    // Indexed by HelpGroup, so the strings must stand in the enum's order. A group added without a
    // heading would leave a null pointer at the end.
    static const char* const headings[HelpGroupCount] = {
        "",
        "Making a video (no display needed):\n",
        "Tools for script authors (no display or sound device needed); SCRIPT is\n"
        "a script file or a project folder (default: the project played):\n",
    };
    return headings[group];
}

// The word must not be null, but may be empty: the second character is read only when the first is
// '-'. "-h" does not count as an option here, while "--" alone does.
bool IsOption(const char* word) { return word[0] == '-' && word[1] == '-'; }
