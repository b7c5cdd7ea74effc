// generate_assets DATA_DIR [pictures|clips|model|music ...]
// Writes the presentation's pictures, clips, model and music under DATA_DIR.
#include "Generate.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>

// Runs the chosen generators in a fixed order under one output folder, stopping at the first that
// fails. MakeFolder, which the generators also call for their subfolders, creates each prefix of a
// path in turn: "out/data" makes "out", then "out/data". The exit code is 0 for success, 1 for a
// failed step and 2 for a missing folder argument.
bool MakeFolder(const std::string& path)
{
    std::string partial;
    size_t begin = 0;
    while (begin <= path.size()) {
        const size_t slash = path.find('/', begin);
        partial = path.substr(0, slash == std::string::npos ? path.size() : slash);
        // A leading slash gives an empty prefix, which is skipped. A prefix that already exists is
        // no error, so repeated runs work.
        if (!partial.empty() && mkdir(partial.c_str(), 0777) != 0 && errno != EEXIST) {
            std::fprintf(stderr, "generate: cannot create %s: %s\n", partial.c_str(),
                         std::strerror(errno));
            return false;
        }
        if (slash == std::string::npos)
            break;
        begin = slash + 1;
    }
    return true;
}

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: generate_assets DATA_DIR [pictures|clips|model|music ...]\n");
        return 2;
    }
    const std::string dataDir = argv[1];
    // With no part named, every part is wanted.
    bool all = argc == 2;
    auto wanted = [&](const char* part) {
        if (all)
            return true;
        for (int i = 2; i < argc; ++i)
            if (!std::strcmp(argv[i], part))
                return true;
        return false;
    };
    bool ok = MakeFolder(dataDir);
    if (ok && wanted("pictures"))
        ok = GeneratePictures(dataDir);
    if (ok && wanted("clips"))
        ok = GenerateClips(dataDir);
    if (ok && wanted("model"))
        ok = GenerateModel(dataDir);
    if (ok && wanted("music"))
        ok = GenerateMusic(dataDir) && GenerateStarterMusic(dataDir);
    return ok ? 0 : 1;
}
