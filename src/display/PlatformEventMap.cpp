// SDL events to window messages, keys to Windows virtual-key codes.
#include "display/PlatformEventMap.h"

namespace {

// Turns SDL events into Message values. MessageFromEvent picks the message kind from the event
// type and, for a key, takes the code it stores in wParam from VirtualKeyFromSdl. That function
// computes letters, digits and F1 to F12 by offset and searches keyTable for the rest. Nothing is
// kept between calls, so a result depends on the arguments alone.
struct KeyPair {
    SDL_Keycode sdl;
    int vk;
};

// Several SDL keys may share one code: both Shift keys give 0x10, and keypad Enter gives the 0x0D
// of Return. The mapping therefore cannot be reversed.
const KeyPair keyTable[] = {
    {SDLK_BACKSPACE, 0x08},    {SDLK_TAB, 0x09},         {SDLK_RETURN, 0x0D},
    {SDLK_KP_ENTER, 0x0D},     {SDLK_LSHIFT, 0x10},      {SDLK_RSHIFT, 0x10},
    {SDLK_LCTRL, 0x11},        {SDLK_RCTRL, 0x11},       {SDLK_LALT, 0x12},
    {SDLK_RALT, 0x12},         {SDLK_PAUSE, 0x13},       {SDLK_CAPSLOCK, 0x14},
    {SDLK_ESCAPE, 0x1B},       {SDLK_SPACE, 0x20},       {SDLK_PAGEUP, 0x21},
    {SDLK_PAGEDOWN, 0x22},     {SDLK_END, 0x23},         {SDLK_HOME, 0x24},
    {SDLK_LEFT, 0x25},         {SDLK_UP, 0x26},          {SDLK_RIGHT, 0x27},
    {SDLK_DOWN, 0x28},         {SDLK_PRINTSCREEN, 0x2C}, {SDLK_INSERT, 0x2D},
    {SDLK_DELETE, 0x2E},       {SDLK_LGUI, 0x5B},        {SDLK_RGUI, 0x5C},
    {SDLK_KP_0, 0x60},         {SDLK_KP_1, 0x61},        {SDLK_KP_2, 0x62},
    {SDLK_KP_3, 0x63},         {SDLK_KP_4, 0x64},        {SDLK_KP_5, 0x65},
    {SDLK_KP_6, 0x66},         {SDLK_KP_7, 0x67},        {SDLK_KP_8, 0x68},
    {SDLK_KP_9, 0x69},         {SDLK_KP_MULTIPLY, 0x6A}, {SDLK_KP_PLUS, 0x6B},
    {SDLK_KP_MINUS, 0x6D},     {SDLK_KP_PERIOD, 0x6E},   {SDLK_KP_DIVIDE, 0x6F},
    {SDLK_NUMLOCKCLEAR, 0x90}, {SDLK_SCROLLLOCK, 0x91},  {SDLK_SEMICOLON, 0xBA},
    {SDLK_EQUALS, 0xBB},       {SDLK_COMMA, 0xBC},       {SDLK_MINUS, 0xBD},
    {SDLK_PERIOD, 0xBE},       {SDLK_SLASH, 0xBF},       {SDLK_BACKQUOTE, 0xC0},
    {SDLK_LEFTBRACKET, 0xDB},  {SDLK_BACKSLASH, 0xDC},   {SDLK_RIGHTBRACKET, 0xDD},
    {SDLK_QUOTE, 0xDE},
};

} // namespace

int VirtualKeyFromSdl(SDL_Keycode key)
{
    // SDL's letter keycodes are the lower-case ASCII codes, so SDLK_c gives 'A' + 2, which is 'C'.
    if (key >= SDLK_a && key <= SDLK_z)
        return 'A' + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9)
        return '0' + (key - SDLK_0);
    // F10 gives 0x70 + 9 = 0x79, the VirtualKeyF10 that MessageFromEvent tests for.
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return 0x70 + (key - SDLK_F1);
    for (const KeyPair& pair : keyTable)
        if (pair.sdl == key)
            return pair.vk;
    return 0;
}

bool MessageFromEvent(const SDL_Event& event, Message& message)
{
    // Clearing first keeps a reused Message from carrying over an old key or size, and gives the
    // minimised case below its zero width and height.
    message = Message{};
    switch (event.type) {
    case SDL_QUIT:
        message.kind = MessageQuit;
        return true;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            message.kind = MessageSize;
            message.width = event.window.data1;
            message.height = event.window.data2;
            return true;
        case SDL_WINDOWEVENT_MINIMIZED: // a minimised window reports 0 by 0
            message.kind = MessageSize;
            return true;
        case SDL_WINDOWEVENT_CLOSE:
            message.kind = MessageClose;
            return true;
        default:
            // Other window events count as messages too, delivered as MessageOther.
            return true;
        }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const bool down = event.type == SDL_KEYDOWN;
        const int vk = VirtualKeyFromSdl(event.key.keysym.sym);
        // Keys pressed with Alt, Alt itself and F10 are system keys.
        const bool system =
            vk == VirtualKeyF10 || vk == VirtualKeyAlt || (event.key.keysym.mod & KMOD_ALT) != 0;
        if (system)
            message.kind = down ? MessageSysKeyDown : MessageSysKeyUp;
        else
            message.kind = down ? MessageKeyDown : MessageKeyUp;
        message.wParam = static_cast<unsigned>(vk);
        // A key without a code is refused after kind has been set, so the contents of message mean
        // nothing when the result is false.
        return vk != 0;
    }
    default:
        return false;
    }
}
