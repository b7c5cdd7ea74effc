// The window messages the application frame understands, as the window
// system delivers them: size, close, key down and up (Windows virtual-key
// codes in wParam), system keys, the quit message, and anything else.
// Does not: fetch or dispatch messages (the window layer and run loop do).
#pragma once

enum MessageKind {
    MessageOther,
    MessageSize, // width and height
    MessageClose,
    MessageKeyDown,    // wParam: virtual-key code
    MessageKeyUp,      // wParam: virtual-key code
    MessageSysKeyDown, // keys with Alt, and F10; the keyboard never sees them
    MessageSysKeyUp,
    MessageQuit,
};

struct Message {
    MessageKind kind = MessageOther;
    unsigned wParam = 0; // a key's virtual-key code
    int width = 0;       // a size message's client area
    int height = 0;
};

// The virtual-key codes the program itself acts on; letters and digits are
// their own capitals' and digits' codes ('B', '0').
enum VirtualKey {
    VirtualKeyShift = 0x10,
    VirtualKeyControl = 0x11,
    VirtualKeyAlt = 0x12,
    VirtualKeyEscape = 0x1B,
    VirtualKeySpace = 0x20,
    VirtualKeyPageUp = 0x21,
    VirtualKeyPageDown = 0x22,
    VirtualKeyHome = 0x24,
    VirtualKeyLeft = 0x25,
    VirtualKeyRight = 0x27,
    VirtualKeyF10 = 0x79,
};
