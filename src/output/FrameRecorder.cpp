// Frames to PNG files.
#include "output/FrameRecorder.h"

#include "decoding/PlatformPng.h"
#include "gl/GLWindow.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <epoxy/gl.h>
#include <sys/stat.h>

bool FrameRecorder::Start(GLWindow& recorded, const std::string& path)
{
    if (mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) {
        std::fprintf(stderr, "demo: cannot create the folder %s: %s\n", path.c_str(),
                     std::strerror(errno));
        return false;
    }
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
