// Message boxes: SDL's modal box, or stderr in batch mode.
#include "display/PlatformMessageBox.h"

#include "display/PlatformDialogFocus.h"

#include <SDL.h>
#include <cstdio>

namespace {

BoxResult DefaultAnswer(BoxButtons buttons)
{
    return buttons == BoxButtonsYesNoDefaultNo ? BoxResultNo : BoxResultOk;
}

// A button's id as the answer; anything else is the default button's.
BoxResult AnswerOf(int id, BoxButtons buttons)
{
    switch (id) {
    case BoxResultOk:
    case BoxResultYes:
    case BoxResultNo:
        return static_cast<BoxResult>(id);
    default:
        return DefaultAnswer(buttons);
    }
}

BoxResult PrintBox(const char* caption, const char* text, BoxButtons buttons)
{
    std::fprintf(stderr, "%s: %s\n", caption, text);
    std::fflush(stderr);
    return DefaultAnswer(buttons);
}

Uint32 IconFlags(BoxIcon icon)
{
    switch (icon) {
    case BoxIconError:
        return SDL_MESSAGEBOX_ERROR;
    case BoxIconQuestion: // SDL has no question icon; information is the nearest
    case BoxIconInformation:
        return SDL_MESSAGEBOX_INFORMATION;
    }
    return SDL_MESSAGEBOX_INFORMATION;
}

BoxResult ShowOnScreen(const char* caption, const char* text, BoxIcon icon, BoxButtons buttons)
{
    PlatformPrepareDialogDisplay();

    SDL_MessageBoxButtonData ok[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT,
         BoxResultOk, "OK"},
    };
    // No is the default: Enter and Escape both answer No.
    SDL_MessageBoxButtonData yesNo[] = {
        {0, BoxResultYes, "Yes"},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT,
         BoxResultNo, "No"},
    };
    SDL_MessageBoxData data{};
    data.flags = IconFlags(icon);
    data.window = nullptr;
    data.title = caption;
    data.message = text;
    if (buttons == BoxButtonsYesNoDefaultNo) {
        data.numbuttons = 2;
        data.buttons = yesNo;
    } else {
        data.numbuttons = 1;
        data.buttons = ok;
    }
    int answer = -1;
    DialogFocus focus(caption);
    if (SDL_ShowMessageBox(&data, &answer) != 0)
        return PrintBox(caption, text, buttons);
    return AnswerOf(answer, buttons);
}

} // namespace

BoxResult MessageBoxes::Show(const char* caption, const char* text, BoxIcon icon,
                             BoxButtons buttons)
{
    if (sink)
        return AnswerOf(sink(caption, text, sinkUser), buttons);
    if (batch)
        return PrintBox(caption, text, buttons);
    return ShowOnScreen(caption, text, icon, buttons);
}

BoxSink MessageBoxes::SetSink(BoxSink newSink, void* user, void** previousUser)
{
    BoxSink previous = sink;
    if (previousUser)
        *previousUser = sinkUser;
    sink = newSink;
    sinkUser = user;
    return previous;
}
