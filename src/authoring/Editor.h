// demo --edit: the presentation plays as usual in a window, and its author
// works on it while it plays. The script file is watched: a save reloads it
// (a broken one changes nothing and its problems are shown); keys pause,
// move by bars and beats, set and run a loop. An overlay (Dear ImGui) shows
// where the timeline is, the live timeline strip (a click jumps, a drag on
// its ruler sets the loop, the wheel zooms) and the running scenes' slots.
// Nothing of this reaches --frames-to output.
// An event dragged on the strip is written back into the script, one token
// rewritten (ScriptEdit), and Ctrl+Z and Ctrl+Shift+Z undo and redo; a save
// from another editor always wins (ScriptHistory).
// Does not: draw anything into the frames it records; reading a save is the
// dry reading's job (scripttools). What the mouse asks for is done at the
// start of the next frame, as keys are.
#pragma once

#include "authoring/OverlayLayout.h"
#include "authoring/SlotPanel.h"
#include "authoring/SlotPanelModel.h"
#include "authoring/TimelineStrip.h"
#include "platform/PlatformFileWatch.h"
#include "scripttools/ScriptHistory.h"
#include "scripttools/TimelineSource.h"
#include "show/Application.h"
#include "show/RunLoop.h"

#include <string>
#include <vector>

class Demo;
class FrameClock;
class GLWindow;
class Keyboard;
struct RunContext;

// The keys of the authoring mode, as virtual-key codes.
enum EditKey {
    EditKeyShift = VirtualKeyShift,
    EditKeySpace = VirtualKeySpace,
    EditKeyPageUp = VirtualKeyPageUp,
    EditKeyPageDown = VirtualKeyPageDown,
    EditKeyHome = VirtualKeyHome,
    EditKeyLeft = VirtualKeyLeft,
    EditKeyRight = VirtualKeyRight,
    EditKeyLoopStart = 'B',
    EditKeyLoopEnd = 'N',
    EditKeyLoop = 'L',
    EditKeyReload = 'R',
    EditKeyOverlay = 'H',
    EditKeyUndo = 'Z', // with Control; with Control and Shift, redo
    EditKeyRedo = 'Y', // with Control
};

class Editor final : public Application {
public:
    // Saves are read once they have settled for this long (an editor may
    // write a file in several steps), and at most this long after the first.
    static constexpr unsigned SettleMs = 60;
    static constexpr unsigned LatestMs = 200;
    // A script that does not read is said to once it has stayed so for this
    // long: a save made in parts is not reported half made.
    static constexpr unsigned QuietMs = 500;
    // Paused and left alone, the editor draws a frame at least this often,
    // and at once when the author does something.
    static constexpr unsigned IdleFrameMs = 100;

    // The run's window and keyboard are context's.
    Editor(Demo& demo, RunContext& context);
    ~Editor();

    int Init() override;
    int Frame() override;
    int Shutdown() override;

    // One key press (also for tests). shift, control: those keys are held.
    void Press(int key, bool shift, bool control = false);
    // Reads the script again now; false when it had problems.
    bool Reload();

    bool Looping() const { return looping; }
    unsigned LoopStart() const { return loopStart; }
    unsigned LoopEnd() const { return loopEnd; }
    const std::string& Problems() const { return problems; }
    // What the last edit, undo or redo did, or why it did nothing.
    const char* LastEdit() const { return lastEdit; }
    bool OverlayShown() const { return overlayShown; }
    // The current reading of the script, which the strip, the panel, the
    // history and every request go by (its generation counts the readings).
    const TimelineSource& Source() const { return source; }
    TimelineStrip& Strip() { return strip; }
    const SlotPanelModel& Slots() const { return slots; }
    SlotPanelModel& Slots() { return slots; }
    // What the mouse asked for in an overlay frame; done by the next Frame,
    // unless the script has been read again since: an edit is made on the
    // reading it was asked on, or not at all.
    void Request(const StripRequest& request);
    void Request(SlotRequest request);
    // Draws the overlay now (the window's overlay hook does, each frame).
    void DrawOverlay();
    // Frames are being recorded: the picture stays where a run without the
    // overlay has it (the overlay then always lies over it).
    void KeepPictureCentred(bool keep) { pictureCentred = keep; }
    // Where the overlay goes at the window's size.
    const OverlayLayout& Layout() const { return layout; }

private:
    static void OverlayHook(void* user);
    void ApplyRequest();
    // Reads text, the script file's bytes, as the current script when it
    // reads well; report: say its problems when it does not.
    bool ReadText(std::string_view text, bool report);
    // Says how a reading went, in the readout and on stderr.
    void Reloaded(bool ok);
    // Reads a save of the script; one that does not read is reported only
    // once the file has been quiet for QuietMs (report), or held till then.
    void ReadSavedScript(bool report, unsigned lastSave);
    // Writes an edit, an undo or a redo, and reads the script it gave.
    void Edit(const StripEdit& change, unsigned generation);
    // Whether the script, read as generation, can be edited; if not, says so.
    bool ReadyToEdit(const char* refused, unsigned generation);
    // Whether an edit's whole text reads without a problem.
    bool CheckWhole(std::string_view text, std::string& why) const;
    // Writes a slot's value at the playhead's beat.
    void SetValue(const SlotRequest& request);
    // Lays the overlay out for the window's size, and moves the picture
    // beside it where there is room.
    void LayOut();
    void Settle(const ScriptHistory::Result& result);
    void JumpTo(unsigned ms);
    void MoveBy(double ms);
    // The readout in its place; returns its bottom edge.
    float DrawReadout();
    // Watches the files of the pictures, clips and music the script loads,
    // and those the scenes read by fixed paths.
    void WatchProjectFiles();
    void NoticeSavedFiles(unsigned ticks);
    void ReloadSavedFiles(unsigned ticks);
    // The first lines of problems, for the readout.
    void ShowProblems();

    Demo& demo;
    GLWindow& window;
    Keyboard& keyboard;
    FrameClock& clock;
    TimelineSource source;
    TimelineStrip strip;
    SlotPanelModel slots;
    StripRequest pending;
    SlotRequest pendingValue;
    OverlayLayout layout;
    bool pictureCentred = false;
    ScriptHistory history;
    bool scriptSound = true; // the file as last read had no problems
    PlatformFileWatchHandle watch;
    // The project's files besides the script: what each is, what names it
    // (a picture's handle, or a fixed file's path as opened), its path, and
    // whether a save of it waits to settle, and why its last reading failed.
    enum WatchedKind { WatchedPicture, WatchedMusic, WatchedFixed };
    struct WatchedFile {
        WatchedKind kind;
        std::string name;
        std::string path;
        bool saved = false;
        std::string problem;
    };
    PlatformFileWatchHandle projectWatch;
    std::vector<WatchedFile> watchedFiles;
    std::vector<int> changedFiles;
    // Saves seen and not acted on yet: they are acted on once they have
    // settled for SettleMs, or LatestMs after the first.
    struct Settling {
        unsigned first = 0;
        unsigned last = 0;
        bool pending = false;
        void Saw(unsigned ticks);
        bool Settled(unsigned ticks) const;
    };
    Settling scriptSaves;
    Settling fileSaves;
    // A save of the script that did not read, not yet reported: read again
    // QuietMs after heldSince (its last change) unless saved again before.
    bool heldProblems = false;
    unsigned heldSince = 0;
    bool looping = false;
    unsigned loopStart = 0;
    unsigned loopEnd = 0;
    bool overlayShown = true;
    std::string problems;
    char lastReload[64] = "";
    char lastEdit[200] = "";
    bool lastEditFailed = false;
    unsigned lastFrameTicks = 0;
    float fps = 0.0f;
    // The problems' first lines, kept for the readout.
    static constexpr int MaxProblemLines = 4;
    char problemLines[MaxProblemLines][160] = {};
    int problemCount = 0;
};
