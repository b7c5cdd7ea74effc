// demo --edit: the presentation plays as usual in a window, and its author
// works on it while it plays. The script file is watched: a save reloads it
// (a broken one changes nothing and its problems are shown); keys pause,
// move by bars and beats, set and run a loop; a readout shows where the
// timeline is. Nothing of this reaches --frames-to output.
// Does not: write to the script file, or draw anything into the frames it
// records; reading a save is the dry reading's job (scripttools).
#pragma once

#include "authoring/Readout.h"
#include "platform/PlatformFileWatch.h"
#include "show/Application.h"
#include "show/RunLoop.h"

#include <string>

class Demo;
class GLWindow;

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
    EditKeyReadout = 'H',
};

class Editor final : public Application {
public:
    // Saves are read once they have settled for this long (an editor may
    // write a file in several steps), and at most this long after the first.
    static constexpr unsigned SettleMs = 60;
    static constexpr unsigned LatestMs = 200;

    Editor(Demo& demo, GLWindow& window);
    ~Editor();

    int Init() override;
    int Frame() override;
    int Shutdown() override;

    // One key press (also for tests). shift: a Shift key is held.
    void Press(int key, bool shift);
    // Reads the script again now; false when it had problems.
    bool Reload();

    bool Looping() const { return looping; }
    unsigned LoopStart() const { return loopStart; }
    unsigned LoopEnd() const { return loopEnd; }
    const std::string& Problems() const { return problems; }
    bool ReadoutShown() const { return readoutShown; }

private:
    static void DrawReadout(void* user);
    void Draw();
    void MoveBy(double ms);

    Demo& demo;
    GLWindow& window;
    Readout readout;
    PlatformFileWatchHandle watch;
    unsigned firstChange = 0;
    unsigned lastChange = 0;
    bool changePending = false;
    bool looping = false;
    unsigned loopStart = 0;
    unsigned loopEnd = 0;
    bool readoutShown = true;
    std::string problems;
    char lastReload[64] = "";
    unsigned lastFrameTicks = 0;
    float fps = 0.0f;
    // The readout's lines, written each frame into fixed buffers.
    static constexpr int MaxLines = 8;
    static constexpr int MaxProblemLines = 4;
    char lines[3][160] = {};
    char problemLines[MaxProblemLines][160] = {};
    int problemCount = 0;
};
