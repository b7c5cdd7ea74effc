// Frames to PNG files.
#include "output/FrameRecorder.h"

#include "decoding/PlatformPng.h"
#include "gl/GLWindow.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <epoxy/gl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A name this recorder writes: six digits and ".png".
bool IsFrameName(const char* name)
{
    for (int i = 0; i < 6; ++i)
        if (name[i] < '0' || name[i] > '9')
            return false;
    return std::strcmp(name + 6, ".png") == 0;
}

// Removes the frames an earlier run left in folder (plain files named as
// frames), so that it holds this run's alone; how many there were, or -1
// when one could not be removed.
int RemoveOldFrames(const std::string& folder)
{
    DIR* directory = opendir(folder.c_str());
    if (!directory)
        return 0;
    int removed = 0;
    while (const dirent* entry = readdir(directory)) {
        if (!IsFrameName(entry->d_name))
            continue;
        // Only files as this recorder writes them: a link or a device of
        // that name is the user's, and is written through as before.
        const std::string path = folder + "/" + entry->d_name;
        struct stat info {};
        if (lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        if (unlink(path.c_str()) != 0) {
            removed = -1;
            break;
        }
        ++removed;
    }
    closedir(directory);
    return removed;
}

} // namespace

bool FrameRecorder::Start(GLWindow& recorded, const std::string& path)
{
    if (mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) {
        std::fprintf(stderr, "demo: cannot create the folder %s: %s\n", path.c_str(),
                     std::strerror(errno));
        return false;
    }
    const int old = RemoveOldFrames(path);
    if (old < 0) {
        std::fprintf(stderr, "demo: cannot replace the frames in %s: %s\n", path.c_str(),
                     std::strerror(errno));
        return false;
    }
    if (old > 0)
        std::fprintf(stderr, "demo: %s held %d frame%s of an earlier run: replaced by this run's\n",
                     path.c_str(), old, old == 1 ? "" : "s");
    folder = path;
    window = &recorded;
    frame = 0;
    recording = true;
    window->SetPresentHook(&FrameRecorder::OnPresent, this);
    return true;
}

void FrameRecorder::Stop()
{
    if (!recording)
        return;
    window->SetPresentHook(nullptr, nullptr);
    recording = false;
}

void FrameRecorder::OnPresent(void* user) { static_cast<FrameRecorder*>(user)->WriteFrame(); }

void FrameRecorder::WriteFrame()
{
    if (holding)
        return;
    if (failed)
        return; // after a failed write (a full disk), no more files, full or empty
    const int width = window->width;
    const int height = window->height;
    pixels.resize(static_cast<size_t>(width) * height * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);

    char name[32];
    std::snprintf(name, sizeof name, "/%06lu.png", ++frame);
    const std::string path = folder + name;
    if (!PlatformWritePng(path.c_str(), width, height, pixels.data())) {
        failed = true;             // said once; the run goes on, and ends with status 1
        std::remove(path.c_str()); // what was written of it is no picture
        std::fprintf(stderr, "demo: cannot write %s\n", path.c_str());
    }
}
