// Checks instead of loads, prints instead of boxes.
#include "scripttools/CheckingHost.h"
#include "platform/MediaDefaults.h"

#include "decoding/PlatformAudioDecode.h"
#include "decoding/PlatformPng.h"
#include "decoding/PlatformVideo.h"
#include "model/Model3DS.h"
#include "platform/AudioErrors.h"
#include "platform/PlatformFileKind.h"
#include "platform/PlatformPath.h"
#include "platform/PlatformProject.h"
#include "script/SceneDescription.h"
#include "script/Script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace {

// The kinds the music output plays, by extension in any case (SONG.OGG).
bool KnownMusic(std::string extension)
{
    static const char* const known[] = {"ogg",  "mp3", "wav", "flac", "opus", "aif",
                                        "aiff", "mod", "xm",  "s3m",  "it"};
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* name : known)
        if (extension == name)
            return true;
    return false;
}

} // namespace

CheckingHost::CheckingHost(const char* path, const Script& owner, std::FILE* stream,
                           const FileProbe& probe, ProjectFolder folder)
    : scriptPath(path), script(owner), out(stream), files(probe), project(std::move(folder))
{
}

void CheckingHost::LineError(const char* message, int lineNumber, const char* line)
{
    Report({message}, lineNumber, line);
}

void CheckingHost::LineWarning(const char* message, int lineNumber, const char* line)
{
    Report({message}, lineNumber, line, ReportWarning);
}

void CheckingHost::LineNote(const char* message, int lineNumber, const char* line)
{
    Report({message}, lineNumber, line, ReportNote);
}

void CheckingHost::AssetError(const LinePlace& place, const std::string& message)
{
    AssetError(place, {message.c_str()});
}

void CheckingHost::AssetError(const LinePlace& place, std::initializer_list<const char*> message)
{
    Report(message, place.number, place.text);
}

// Put together in a buffer on the stack and written at once (in more than
// one write only when it is very long), without fprintf: the same text, but
// no format to read for each of the many lines a fuzzed script gets wrong,
// and nothing allocated.
void CheckingHost::Report(std::initializer_list<const char*> message, int lineNumber,
                          const char* line, ReportKind kind)
{
    if (kind == ReportWarning && !reportWarnings)
        return;
    if (kind == ReportWarning)
        ++warnings;
    else if (kind == ReportProblem)
        ++problems;
    char buffer[1024];
    size_t used = 0;
    const auto put = [&](const char* text, size_t size) {
        if (used + size > sizeof buffer) {
            if (used > 0)
                std::fwrite(buffer, 1, used, out);
            used = 0;
            if (size > sizeof buffer) {
                std::fwrite(text, 1, size, out);
                return;
            }
        }
        std::memcpy(buffer + used, text, size);
        used += size;
    };
    char number[16];
    const char* numberEnd = std::to_chars(number, number + sizeof number, lineNumber).ptr;
    put(scriptPath.data(), scriptPath.size());
    put(":", 1);
    put(number, static_cast<size_t>(numberEnd - number));
    const char* const label = kind == ReportWarning ? ": warning: "
                              : kind == ReportNote  ? ": note: "
                                                    : ": ";
    put(label, std::strlen(label));
    for (const char* piece : message)
        put(piece, std::strlen(piece));
    if (!line) {
        put("\n", 1);
        std::fwrite(buffer, 1, used, out);
        return;
    }
    // The expanded line below, cut after its start when it is very long.
    const size_t length = std::strlen(line);
    const bool cut = length > ShownLineLength;
    put("\n    ", 5);
    put(line, cut ? ShownLineLength : length);
    if (cut)
        put("...", 3);
    put("\n", 1);
    std::fwrite(buffer, 1, used, out);
}

void CheckingHost::LoadImage(TextureManager*, const char* handle, const char* name,
                             const LinePlace& place)
{
    std::string_view extension = PictureExtension(name);
    if (extension == "png" || extension == "avi")
        handles.push_back(handle);
    const std::string file = project.In(name);
    const char* path = file.c_str();
    // A file of the other kind plays as what it is.
    const FileKind named = extension == "png" ? FileKindPng : FileKindAvi;
    const FileKind actual =
        extension == "png" || extension == "avi" ? files.Kind(path) : FileKindUnknown;
    if (actual != FileKindUnknown && actual != named) {
        Report({FileKindNoun(named), " file ", path, " is a ", FileKindNoun(actual),
                ": it plays as a ", FileKindNoun(actual)},
               place.number, place.text, ReportWarning);
        extension = actual == FileKindPng ? "png" : "avi";
    }
    if (extension == "png") {
        if (!files.Readable(path)) {
            AssetError(place, {"Cannot open picture file ", path});
        } else if (decodeAssets) {
            PngImage image;
            if (!PlatformReadPng(path, image))
                AssetError(place, std::string("Broken picture file ") + path + ": " + image.error);
        }
    } else if (extension == "avi") {
        if (!files.Readable(path)) {
            AssetError(place, {"Cannot open clip file ", path, " (",
                               VideoOpenFailureText(VideoNoStream), ")"});
        } else if (decodeAssets) {
            CheckClip(path, place);
        }
    } else {
        AssetError(place, {"Unknown picture type (not .png or .avi): ", path});
        unknownKind.push_back(handle);
    }
}

void CheckingHost::LoadMusic(const char* name, const LinePlace& place)
{
    musicPath = project.In(name);
    musicLine = place.number;
    musicLineText = place.text;
    const char* path = musicPath.c_str();
    if (!files.Readable(path))
        AssetError(place, {"Cannot open music file ", path, " (",
                           AudioErrorDescription(AudioErrorFileOpen), ")"});
    else if (!KnownMusic(PathExtension(musicPath)))
        AssetError(place, {"Unknown music type: ", path, " (",
                           AudioErrorDescription(AudioErrorFileForm), ")"});
    else if (decodeAssets) {
        // The first tenth of a second, as playing would decode it.
        std::vector<std::int16_t> samples;
        std::string error;
        if (!PlatformDecodeAudio(path, 0, 100, MusicSampleRate, MusicChannels, samples, error))
            AssetError(place, std::string("Broken music file ") + path + ": " + error + " (" +
                                  AudioErrorDescription(AudioErrorFileForm) + ")");
    }
}

void CheckingHost::CheckSceneNeeds()
{
    for (int scene = 0; scene < SceneCount; ++scene)
        for (const char* handle : DescribeScene(scene).handles)
            if (std::find(handles.begin(), handles.end(), handle) == handles.end()) {
                // A line that names it with a file of no kind is the reason.
                const bool named =
                    std::find(unknownKind.begin(), unknownKind.end(), handle) != unknownKind.end();
                std::fprintf(out, "%s:0: Scene %d (%s) needs a picture loaded as \"%s\": %s%s%s\n",
                             scriptPath.c_str(), scene, SceneName(scene), handle,
                             named ? "the " : "no ", CommandName(CommandLoadImage),
                             named ? " line that names it loads nothing (its file is not a .png "
                                     "or an .avi)"
                                   : " line loads it");
                ++problems;
            }
    const auto need = [this](const char* path, const std::string& who) {
        const std::string file = project.In(path);
        if (files.Readable(file.c_str()))
            return;
        std::fprintf(out, "%s:0: Cannot open %s, which %s\n", scriptPath.c_str(), file.c_str(),
                     who.c_str());
        ++problems;
    };
    need(LoadingPicturePath, "the loading screen shows");
    // From the last scene down: the programs before the model.
    for (int scene = SceneCount - 1; scene >= 0; --scene) {
        const SceneDescription& description = DescribeScene(scene);
        const std::string who =
            "scene " + std::to_string(scene) + " (" + description.name + ") " + description.fileUse;
        for (const char* path : description.files)
            need(path, who);
    }
    // A model read only in part is drawn as far as it was read.
    const char* const modelPath = DescribeScene(SceneMolecule).files[ModelFile];
    if (files.Readable(project.In(modelPath).c_str())) {
        auto model = std::make_unique<Model3DS>();
        model->Load(project.In(modelPath).c_str(), nullptr);
        const std::string partial = model->PartialReadText();
        if (!partial.empty())
            Report({"model file ", project.In(modelPath).c_str(), ": ", partial.c_str()}, 0,
                   nullptr, ReportWarning);
    }
    // Readable but short: the run plays on in silence. A warning, not a problem.
    const std::string early =
        musicPath.empty() ? std::string() : MusicEndsEarly(musicPath.c_str(), script.EndTime());
    if (!early.empty())
        Report({musicPath.c_str(), ": ", early.c_str()}, musicLine, musicLineText.c_str(),
               ReportWarning);
}

// Opened and its first frame decoded, as the eye montage would show it.
void CheckingHost::CheckClip(const char* path, const LinePlace& place)
{
    constexpr int Side = 64;
    PlatformVideoHandle video;
    VideoInfo info;
    const VideoOpenResult opened = PlatformOpenVideo(path, Side, video, info);
    if (opened != VideoOpened) {
        AssetError(place, std::string("Broken clip file ") + path + ": " + info.error + " (" +
                              VideoOpenFailureText(opened) + ")");
        return;
    }
    std::vector<std::uint8_t> pixels(static_cast<size_t>(Side) * Side * 3);
    if (PlatformDecodeFrame(video.get(), 0, pixels.data())) {
        // Every frame in turn, as the montage steps through it: a clip cut
        // short plays on its last picture, so this is a warning.
        int frame = 1;
        while (frame < info.frameCount && PlatformDecodeFrame(video.get(), frame, pixels.data()))
            ++frame;
        if (frame < info.frameCount) {
            const std::string ends = " ends after " + std::to_string(frame) + " of " +
                                     std::to_string(info.frameCount) + " frames";
            Report({"clip file ", path, ends.c_str()}, place.number, place.text, ReportWarning);
        }
        return;
    }
    AssetError(place, std::string("Broken clip file ") + path +
                          (info.frameCount > 0 ? ": its first frame does not decode"
                                               : ": no frame to show (the clip is empty)"));
}

void CheckingHost::SeekMusic(unsigned) {}

// Cut to the field; a plain copy, as the script sets the caption every frame.
void CheckingHost::SetTitle(const char* text)
{
    const size_t length = std::min(std::strlen(text), sizeof title - 1);
    std::memcpy(title, text, length);
    title[length] = '\0';
}
