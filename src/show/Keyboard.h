// Which keys are held, by Windows virtual-key code (0 to 255), fed by the
// window procedure and read by the run loop, and the presses since they were
// last taken, so that a tap shorter than a frame still counts where presses
// are read (the authoring mode). Never cleared while running.
// Does not: read the window system (the window procedure feeds it) or
// repeat keys.
#pragma once

class Keyboard {
public:
    Keyboard() { Reset(); }
    virtual ~Keyboard() = default;

    void Reset();
    void KeyDown(int key);
    void KeyUp(int key);
    bool IsKeyDown(int key) const;
    // Whether any key went down since the previous call; clears the flag.
    bool TakeAnyKey();
    // The keys pressed since the last call, oldest first, one per call (the
    // authoring mode's commands); false when there is none. The first
    // PressCapacity presses since the last call are kept; later ones are
    // dropped until presses are taken again.
    bool TakePress(int& key);
    // The same, with whether Shift was held when the key went down.
    bool TakePress(int& key, bool& shifted);
    // The same, with Shift and Control as they were when the key went down.
    bool TakePress(int& key, bool& shifted, bool& control);

private:
    static constexpr int PressCapacity = 16;
    bool down[256];
    bool anyKey;
    int presses[PressCapacity];
    bool pressShifted[PressCapacity];
    bool pressControl[PressCapacity];
    int pressFirst;
    int pressCount;
};
