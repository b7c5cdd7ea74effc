// The one application: owns the texture registry and the script timeline,
// holds up to 64 effects (not owned; their index is their scene number) and
// ties them together at start and on every frame. The window and the music
// player are the entry point's; the demo borrows them.
// Does not: open the window, answer the display question, or read the
// command line (the entry point does); it checks no script before a reload.
#pragma once

#include "gl/GLErrorCheck.h"
#include "platform/MediaDefaults.h"
#include "script/Script.h"
#include "script/ScriptPath.h"
#include "show/Application.h"
#include "show/FrameSchedule.h"
#include "show/PresentationHost.h"
#include "textures/Texture.h"
#include "textures/TextureManager.h"

#include <string>
#include <vector>

class Effect;
class FrameClock;
class RandomGenerator;
class GLWindow;
struct RunContext;
class VelSounds;

class Demo : public Application {
public:
    static constexpr int MaxEffects = Script::MaxScenes;

    // The script is DefaultScriptPath unless another file is named. Without
    // a music player (a capture) the music is not played, only named.
    // The run's window, clock and random generator are context's.
    Demo(RunContext& context, VelSounds* sounds, const char* scriptPath = DefaultScriptPath);
    virtual ~Demo();
    Demo(const Demo&) = delete;
    Demo& operator=(const Demo&) = delete;

    int Init() override;
    int Frame() override;
    int Shutdown() override;

    void AddEffect(Effect* effect);
    int EffectCount() const { return effectCount; }
    const GLErrorCheck& GLErrors() const { return glErrors; }

    // Bounds of the run in the script's time forms ("=ms", "#bar.beat"),
    // read once the script has set the tempo; empty for none. Reaching the
    // start is a fast-forward over the schedule's frames: the timeline, every
    // Update and the random numbers every Render would draw run as in a full
    // run, without drawing, except the last PrerollFrames, which are drawn
    // (and never shown) so that what feeds back from frame to frame is
    // rebuilt. Runs that are not scheduled fast-forward at DefaultFrameRate.
    static constexpr unsigned long PrerollFrames = 60;
    void SetBounds(const std::string& start, const std::string& end);
    void SetSchedule(const FrameSchedule& frames) { schedule = frames; }
    // Whether Init shows the loading screen's fades (on by default); a run
    // that nobody watches while it loads, such as a capture, leaves them out.
    void ShowLoading(bool shown) { loadingShown = shown; }

    // One frame of dt milliseconds: drawn, or with only its state moved on.
    enum StepMode { StepDraw, StepSilent };
    void Step(unsigned dt, StepMode mode);
    // Whether the timeline has reached its end (or the end bound).
    bool Finished() const;
    // Frames of the schedule walked by the fast-forward (0 without a start).
    unsigned long FramesSkipped() const { return framesSkipped; }
    unsigned EndBound() const;
    const Script& Timeline() const { return script; }
    const PresentationHost& Host() const { return host; }
    const char* ScriptPath() const { return scriptPath; }
    const TextureManager& Textures() const { return textures; }
    // The project its files are read from (the run's).
    const ProjectFolder& Project() const { return project; }

    // Authoring. Each jump is exact: every effect, clip and the random
    // generator go back to their start, and the fast-forward brings them to
    // the time, as a run to it would (with fewer unseen frames drawn, so
    // that a jump stays quick), and a last step lands on the millisecond
    // named (before the end).
    void SeekTo(unsigned ms);
    // Reads the script again from text, the file's bytes as the caller read
    // and checked them (a script that fails to load halfway adds a message
    // to problems, after what the caller put there; so does, as FILE:
    // MESSAGE, a picture, clip or music named anew that cannot be read,
    // which leaves the one there was).
    // Pictures, clips and music already loaded from the same files are kept,
    // a handle given a new file is drawn from it, and the new timeline goes
    // on from the very time the old one had reached (paused, the same frame).
    bool Reload(std::string_view text, std::string& problems);
    // Reads the files of these handles again (a picture or clip saved while
    // it plays), says so on stderr, and goes on from the same moment, the
    // scenes drawing the new ones; the textures they replace are freed. A
    // file that cannot be read keeps the picture it had, and FILE: MESSAGE
    // goes to problems and stderr.
    void ReloadPictures(const std::vector<std::string>& handles, std::string& problems);
    // Reads the music file again (saved while it plays) and goes on from the
    // same moment, held if paused; says so on stderr. A file that cannot be
    // read leaves the music as it was, shows no box, and returns false, with
    // FILE: MESSAGE in problems and on stderr.
    bool ReloadMusic(std::string& problems);
    // A file a scene reads by a fixed path (as opened) was saved: the scenes
    // that read it read it again. Says "reloaded FILE" on stderr when one
    // did; one that fails adds why to problems and keeps what it had.
    void ReloadFixedFile(const char* path, std::string& problems);
    // Holds the timeline and the music (frames still draw), or lets them go.
    void SetPaused(bool paused);
    bool Paused() const { return paused; }
    static constexpr unsigned long SeekPrerollFrames = 4;

private:
    void FastForward(unsigned target, unsigned long preroll);
    // Every effect looks its pictures up again; then the textures that lost
    // their names are freed.
    void LookUpAgain();

    Effect* effects[MaxEffects];
    GLWindow& window;
    FrameClock& clock;
    RandomGenerator& random;
    VelSounds* sounds;
    const ProjectFolder& project;
    PresentationHost host;
    TextureManager textures;
    Script script;
    GLErrorCheck glErrors;
    const char* scriptPath;
    PictureFilter pictureFilter;
    FrameSchedule schedule = FrameSchedule::Rate(DefaultFrameRate);
    std::string startText;
    std::string endText;
    unsigned endBound = 0;
    bool loadingShown = true;
    bool hasEndBound = false;
    unsigned long framesSkipped = 0;
    bool paused = false;
    unsigned lastTime = 0;
    int effectCount = 0;
};
