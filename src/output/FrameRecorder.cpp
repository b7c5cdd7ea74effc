// Frames to PNG files.
#include "output/FrameRecorder.h"

#include "decoding/PlatformPng.h"
#include "gl/GLWindow.h"

#include <cstdio>
#include <epoxy/gl.h>
#include <filesystem>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// A name this recorder writes: six digits and ".png". In the system's own
// characters, so that no name read from the folder needs converting.
template <typename Char> bool IsFrameName(const std::basic_string<Char>& name)
{
    if (name.size() != 10)
        return false;
    for (int i = 0; i < 6; ++i)
        if (name[i] < '0' || name[i] > '9')
            return false;
    return name[6] == '.' && name[7] == 'p' && name[8] == 'n' && name[9] == 'g';
}

// Removes the frames an earlier run left in folder (plain files named as
// frames), so that it holds this run's alone; how many there were, or -1,
// with why, when one could not be removed.
int RemoveOldFrames(const std::string& folder, std::error_code& why)
{
    std::error_code error;
    int removed = 0;
    for (fs::directory_iterator entry(fs::u8path(folder), error), end; !error && entry != end;
         entry.increment(error)) {
        if (!IsFrameName(entry->path().filename().native()))
            continue;
        // Only files as this recorder writes them: a link or a device of
        // that name is the user's, and is written through as before.
        std::error_code kind;
        if (entry->symlink_status(kind).type() != fs::file_type::regular)
            continue;
        if (!fs::remove(entry->path(), why)) {
            // Gone since it was listed: another program is changing the folder.
            if (!why)
                why = std::make_error_code(std::errc::no_such_file_or_directory);
            removed = -1;
            break;
        }
        ++removed;
    }
    return removed;
}

} // namespace

bool FrameRecorder::Start(GLWindow& recorded, const std::string& path)
{
    // A name already there goes on to be written into, or to fail there.
    std::error_code error;
    fs::create_directory(fs::u8path(path), error);
    if (error && error != std::errc::file_exists) {
        std::fprintf(stderr, "demo: cannot create the folder %s: %s\n", path.c_str(),
                     error.message().c_str());
        return false;
    }
    const int old = RemoveOldFrames(path, error);
    if (old < 0) {
        std::fprintf(stderr, "demo: cannot replace the frames in %s: %s\n", path.c_str(),
                     error.message().c_str());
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
