// Message boxes: the system's modal box, or stderr in batch mode.
#include "display/PlatformMessageBox.h"

#include "display/PlatformScreenBox.h"

#include <cstdio>

namespace {

// Answers message boxes from one of three places: the installed sink, stderr in batch mode, or the
// screen, with stderr again when the screen box fails. Numbers from the sink or the screen pass
// through AnswerOf, so callers receive only BoxResult values.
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

} // namespace

BoxResult MessageBoxes::Show(const char* caption, const char* text, BoxIcon icon,
                             BoxButtons buttons)
{
    // The sink is asked before batch mode is looked at, so it gets the boxes of batch runs too.
    if (sink)
        return AnswerOf(sink(caption, text, sinkUser), buttons);
    if (batch)
        return PrintBox(caption, text, buttons);
    // -1 is no BoxResult, so if it is left unchanged AnswerOf turns it into the default answer.
    int pressed = -1;
    if (!PlatformShowScreenBox(caption, text, icon, buttons, pressed))
        return PrintBox(caption, text, buttons);
    return AnswerOf(pressed, buttons);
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
