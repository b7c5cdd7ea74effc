// The timeline picture command: load, collect, read the music's sections and
// envelope, draw, write.
#include "scripttools/TimelineImage.h"

#include "script/Script.h"
#include "scripttools/CheckingHost.h"
#include "scripttools/TimelineDrawing.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

namespace {

bool WriteFile(const std::string& path, const std::vector<unsigned char>& bytes,
               std::string& reason)
{
    // Opening for writing empties a file already there, so a write that fails later leaves neither
    // the old picture nor a new one.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        reason = std::strerror(errno);
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (!ok)
        reason = std::strerror(errno);
    // Buffered bytes may reach the disk only at fclose, so a full disk can first show here. The
    // close comes first in the condition so that it happens even after a failed write, whose
    // reason is then kept.
    if (std::fclose(file) != 0 && ok) {
        reason = std::strerror(errno);
        ok = false;
    }
    if (!ok)
        std::remove(path.c_str()); // what was written of it is no picture
    return ok;
}

} // namespace

int RunTimelineImage(const std::string& imagePath, const std::string& scriptPath, std::FILE* err,
                     const ProjectFolder& project)
{
    auto script = std::make_unique<Script>();
    CheckingHost host(scriptPath.c_str(), *script, err, DiskFileProbe(), project);
    script->SetHost(&host);
    if (!script->Load(scriptPath.c_str(), nullptr)) {
        if (host.Problems() == 0)
            std::fprintf(err, "%s:0: Cannot open the script file\n", scriptPath.c_str());
        return 1;
    }
    TimelinePicture picture;
    picture.scriptPath = scriptPath;
    picture.musicPath = host.MusicPath();
    // The order matters from here: the scale needs the timeline's bar length and end, and the wave
    // needs the scale's column edges to give the one peak per column that the drawing expects.
    picture.timeline = CollectTimeline(*script);
    const TimelineModel& timeline = picture.timeline;
    const TimelineScale scale = TimelinePictureScale(timeline);
    picture.wave = ReadMusicWave(picture.musicPath, timeline.endMs, scale.ColumnEdgesMs());
    picture.sections = ReadMusicSections(picture.musicPath, timeline.msPerBar, timeline.endMs);

    const std::vector<unsigned char> png = DrawTimelinePng(picture);
    // The image file has not been opened yet, so a picture that can't be drawn leaves an earlier
    // one in place.
    if (png.empty()) {
        std::fprintf(err, "%s: Cannot draw the timeline picture\n", imagePath.c_str());
        return 1;
    }
    std::string reason;
    if (!WriteFile(imagePath, png, reason)) {
        std::fprintf(err, "%s: Cannot write the timeline picture (%s)\n", imagePath.c_str(),
                     reason.c_str());
        return 1;
    }
    return 0;
}
