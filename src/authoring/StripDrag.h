// What a drag on the strip's lanes means: the event under the pointer (a
// Set, Fade or Trig of the lane's scene, a fade's end, or a pattern switch
// on the sync row), and where the drag takes it: moved by whole beats (or,
// with Shift, whole frames), so that what lies off the beat keeps its offset.
// Does not: draw, read the mouse or write the script (the editor does,
// through ScriptEdit).
#pragma once

#include "authoring/StripScale.h"

struct TimelineSource;

// A press this close to an event, in pixels, takes it.
constexpr float StripPickPixels = 5.0f;
// A press that moves less than this is a click.
constexpr float StripClickPixels = 3.0f;

enum StripGrab { GrabNone, GrabEvent, GrabFadeEnd, GrabSwitch };

struct StripPick {
    StripGrab grab = GrabNone;
    int index = -1; // in the source's lines, or its switches for GrabSwitch
};

// The event of scene nearest x, when within StripPickPixels: its start, or
// the end of a fade when that is nearer.
StripPick PickLaneEvent(const StripScale& scale, const TimelineSource& source, int scene, float x);
// The pattern switch nearest x, likewise.
StripPick PickSwitch(const StripScale& scale, const TimelineSource& source, float x);

// ms moved by movedMs snapped to whole beats, or frames: what lies off the
// grid keeps its offset from it (never before 0).
unsigned MoveSnapped(unsigned ms, double movedMs, double msPerBeat, bool toFrame);

enum StripEditKind { EditMove, EditLength };

// An edit a drag asks for: line moved to ms, or its fade made ms long.
struct StripEdit {
    StripEditKind kind = EditMove;
    int line = 0;
    unsigned ms = 0;
};

// Where a drag from fromX to toX takes what was picked (moved by whole
// steps; never before 0, and a fade at least one step long).
StripEdit DragEdit(const StripScale& scale, const TimelineSource& source, StripPick pick,
                   float fromX, float toX, bool toFrame);

// The line and the times a pick stands for.
int PickLine(const TimelineSource& source, StripPick pick);
unsigned PickStart(const TimelineSource& source, StripPick pick);
