// Which keys are held, by Windows virtual-key code (0 to 255), fed by the
// window procedure and read by the run loop. Never cleared while running.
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

private:
    bool down[256];
    bool anyKey;
};
