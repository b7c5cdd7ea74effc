// Command-line parsing.
#include "app/Options.h"

#include <cstdlib>
#include <cstring>

namespace {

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

} // namespace

Options ParseOptions(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (!std::strcmp(arg, "--help") || !std::strcmp(arg, "-h")) {
            options.help = true;
        } else if (!std::strcmp(arg, "--windowed")) {
            options.windowed = true;
        } else if (!std::strcmp(arg, "--fullscreen")) {
            options.fullscreen = true;
        } else if (!std::strcmp(arg, "--batch")) {
            options.batch = true;
        } else if (!std::strcmp(arg, "--fixed-step")) {
            if (i + 1 >= argc || !ParseUnsigned(argv[i + 1], options.fixedStepMs)) {
                options.error = "--fixed-step needs a number of milliseconds";
                return options;
            }
            options.fixedStep = true;
            ++i;
        } else {
            options.error = std::string("unknown option ") + arg;
            return options;
        }
    }
    if (options.windowed && options.fullscreen)
        options.error = "--windowed and --fullscreen exclude each other";
    return options;
}

const char* UsageText()
{
    return "Usage: demo [OPTIONS]\n"
           "Plays the presentation described by data/script.txt (run it from the\n"
           "folder that holds data/). Escape or closing the window ends it.\n"
           "\n"
           "  --windowed        answer the display question with No, without asking\n"
           "  --fullscreen      answer the display question with Yes, without asking\n"
           "  --batch           never wait for a person: no question (windowed unless\n"
           "                    --fullscreen), message boxes go to stderr as\n"
           "                    CAPTION: TEXT\n"
           "  --fixed-step MS   advance the frame clock by exactly MS milliseconds per\n"
           "                    frame instead of measuring it\n"
           "  --help            show this text\n";
}
