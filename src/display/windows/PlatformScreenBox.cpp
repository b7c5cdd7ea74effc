// Message boxes on Windows: the system's own MessageBoxW, which takes the
// focus itself and shows the question icon SDL's box has not.
// Does not: need a display made ready, or a window to own the box.
#include "display/PlatformScreenBox.h"

#include "platform/windows/WideText.h"

#ifndef NOMINMAX
#define NOMINMAX // std::min and std::max stay usable in the files built with this one
#endif
#include <windows.h>

namespace {

UINT IconStyle(BoxIcon icon)
{
    switch (icon) {
    case BoxIconError:
        return MB_ICONERROR;
    case BoxIconQuestion:
        return MB_ICONQUESTION;
    case BoxIconInformation:
        return MB_ICONINFORMATION;
    }
    return MB_ICONINFORMATION;
}

} // namespace

bool PlatformShowScreenBox(const char* caption, const char* text, BoxIcon icon, BoxButtons buttons,
                           int& pressed)
{
    // No is the default: Enter answers No. A box may come before any window
    // of ours, so it asks to be in front. IDOK, IDYES and IDNO are the
    // BoxResult numbers.
    const UINT style = IconStyle(icon) | MB_SETFOREGROUND |
                       (buttons == BoxButtonsYesNoDefaultNo ? MB_YESNO | MB_DEFBUTTON2 : MB_OK);
    pressed =
        MessageBoxW(nullptr, WideFromUtf8(text).c_str(), WideFromUtf8(caption).c_str(), style);
    return pressed != 0;
}
