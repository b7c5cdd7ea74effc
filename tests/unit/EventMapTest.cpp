/*
 * Feeds hand-built SDL events straight to the translation into the program's own messages, with no
 * SDL window or event queue involved. Two helpers build the key and window events, and each test
 * asserts a true return before it reads the message. The keycode table is also checked on its own,
 * apart from any event.
 */
#include "display/PlatformEventMap.h"

#include <gtest/gtest.h>

namespace {

SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, Uint16 mod = KMOD_NONE)
{
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = key;
    event.key.keysym.mod = mod;
    return event;
}

SDL_Event WindowEvent(Uint8 what, int data1 = 0, int data2 = 0)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    event.window.data1 = data1;
    event.window.data2 = data2;
    return event;
}

struct KeyCase {
    SDL_Keycode key;
    int vk;
};

TEST(EventMap, KeysBecomeWindowsVirtualKeys)
{
    // SDL names letter keys by their lower-case character, so SDLK_a (97) has to come out as 'A'
    // (65). Left Shift and right Ctrl give the codes that do not tell the sides apart, and an
    // unknown key gives 0.
    const KeyCase cases[] = {
        {SDLK_ESCAPE, 27},  {SDLK_a, 'A'},     {SDLK_z, 'Z'},     {SDLK_0, '0'},
        {SDLK_9, '9'},      {SDLK_RETURN, 13}, {SDLK_SPACE, 32},  {SDLK_LEFT, 0x25},
        {SDLK_DOWN, 0x28},  {SDLK_F1, 0x70},   {SDLK_F12, 0x7B},  {SDLK_LSHIFT, 0x10},
        {SDLK_RCTRL, 0x11}, {SDLK_KP_5, 0x65}, {SDLK_UNKNOWN, 0},
    };
    for (const KeyCase& c : cases)
        EXPECT_EQ(VirtualKeyFromSdl(c.key), c.vk) << SDL_GetKeyName(c.key);
}

TEST(EventMap, KeyDownAndUpCarryTheVirtualKey)
{
    Message message;
    ASSERT_TRUE(MessageFromEvent(KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE), message));
    EXPECT_EQ(message.kind, MessageKeyDown);
    EXPECT_EQ(message.wParam, 27u);
    ASSERT_TRUE(MessageFromEvent(KeyEvent(SDL_KEYUP, SDLK_q), message));
    EXPECT_EQ(message.kind, MessageKeyUp);
    EXPECT_EQ(message.wParam, unsigned('Q'));
}

TEST(EventMap, AltCombinationsAltAndF10AreSystemKeys)
{
    Message message;
    ASSERT_TRUE(MessageFromEvent(KeyEvent(SDL_KEYDOWN, SDLK_F4, KMOD_LALT), message));
    EXPECT_EQ(message.kind, MessageSysKeyDown);
    ASSERT_TRUE(MessageFromEvent(KeyEvent(SDL_KEYDOWN, SDLK_F10), message));
    EXPECT_EQ(message.kind, MessageSysKeyDown);
    // The event carries no modifier here, so the Alt key itself has to make it a system key.
    ASSERT_TRUE(MessageFromEvent(KeyEvent(SDL_KEYUP, SDLK_LALT), message));
    EXPECT_EQ(message.kind, MessageSysKeyUp);
    ASSERT_TRUE(MessageFromEvent(KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE, KMOD_LSHIFT), message));
    EXPECT_EQ(message.kind, MessageKeyDown);
}

TEST(EventMap, WindowEventsBecomeSizeAndClose)
{
    Message message;
    ASSERT_TRUE(MessageFromEvent(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600), message));
    EXPECT_EQ(message.kind, MessageSize);
    EXPECT_EQ(message.width, 800);
    EXPECT_EQ(message.height, 600);

    // The message still holds 800 by 600 from the case above, so the zeros show that both sizes
    // are overwritten.
    ASSERT_TRUE(MessageFromEvent(WindowEvent(SDL_WINDOWEVENT_MINIMIZED), message));
    EXPECT_EQ(message.kind, MessageSize);
    EXPECT_EQ(message.width, 0);
    EXPECT_EQ(message.height, 0);

    ASSERT_TRUE(MessageFromEvent(WindowEvent(SDL_WINDOWEVENT_CLOSE), message));
    EXPECT_EQ(message.kind, MessageClose);

    // An event with no kind of its own still returns true, unlike the mouse motion below.
    ASSERT_TRUE(MessageFromEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), message));
    EXPECT_EQ(message.kind, MessageOther);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_TRUE(MessageFromEvent(quit, message));
    EXPECT_EQ(message.kind, MessageQuit);

    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    EXPECT_FALSE(MessageFromEvent(motion, message));
}

} // namespace
