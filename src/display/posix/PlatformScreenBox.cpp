// Message boxes on X: SDL's modal box, given the keyboard focus by the dialog
// helper where no window manager would.
// Does not: show a question icon, which SDL's box has not (information is
// the nearest).
#include "display/PlatformScreenBox.h"

#include "display/PlatformDialogFocus.h"

#include <SDL.h>

namespace {

Uint32 IconFlags(BoxIcon icon)
{
    switch (icon) {
    case BoxIconError:
        return SDL_MESSAGEBOX_ERROR;
    case BoxIconQuestion:
    case BoxIconInformation:
        return SDL_MESSAGEBOX_INFORMATION;
    }
    return SDL_MESSAGEBOX_INFORMATION;
}

} // namespace

bool PlatformShowScreenBox(const char* caption, const char* text, BoxIcon icon, BoxButtons buttons,
                           int& pressed)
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
    DialogFocus focus(caption);
    return SDL_ShowMessageBox(&data, &pressed) == 0;
}
