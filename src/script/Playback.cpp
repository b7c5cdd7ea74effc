// Playback: the timeline clock, the event walk, fades and the caption.
#include "script/Script.h"

#include "script/ScriptHost.h"

#include <cstdio>
#include <cstring>

// Plays the loaded events against a millisecond clock. Advance records progress by overwriting
// each event's kind, so Start must restore the kinds from loadedKinds as well as clear the
// parameter blocks before a replay. Each Advance moves the clock, walks the events in array order
// (of two due events writing one slot, the later wins), then passes the chosen pattern to the
// pattern clock, whose sync result goes into the title.
void Script::Start()
{
    for (int i = 0; i < eventCount; ++i)
        events[i].kind = loadedKinds[i];
    pendingSyncs = 0;
    patternPosition = 0.0f;
    currentPattern = -1;
    lastRow = -1;
    prevTime = 0;
    now = startPosition;
    if (startPosition != 0)
        host->SeekMusic(startPosition);
    std::memset(blocks, 0, sizeof blocks);
    lastSync = false;
}

void Script::Advance(unsigned dt)
{
    prevTime = now;
    now = now + dt;
    int switchTo = currentPattern;

    for (int i = 0; i < eventCount; ++i) {
        ScriptEvent& event = events[i];
        switch (event.kind) {
        case EventSet:
            if (now >= event.start) {
                EffectParams& block = blocks[event.scene];
                if (event.valueType == ValueDbl)
                    block.dbl[event.slot] = event.dblValue;
                else if (event.valueType == ValueLng)
                    block.lng[event.slot] = event.lngValue;
                else
                    block.flag[event.slot] = event.boolValue;
                event.kind = EventDone;
            }
            break;
        case EventFade:
            if (now >= event.start)
                ApplyFade(event);
            break;
        case EventPattern:
            if (now >= event.start) {
                patternPosition = 0.0f;
                switchTo = event.lngValue;
                event.kind = EventDone;
            }
            break;
        case EventTrig:
            // The flag stays up until the next Advance: this walk has already passed the event
            // when its kind becomes EventTrigRelease.
            if (now >= event.start) {
                blocks[event.scene].flag[event.slot] = 1;
                event.kind = EventTrigRelease;
            }
            break;
        case EventTrigRelease:
            if (now >= event.start) {
                blocks[event.scene].flag[event.slot] = 0;
                event.kind = EventDone;
            }
            break;
        // EventDone also marks lines whose slot failed to parse. Their scene and slot are
        // unchecked, so they must not reach the cases that index blocks.
        default:
            break;
        }
    }

    lastSync = RunPatternClock(dt, switchTo);
    // WriteTitle divides by dt, so a zero step must skip it.
    if (dt != 0)
        WriteTitle(dt, lastSync);
}

void Script::ApplyFade(ScriptEvent& event)
{
    if (event.valueType != ValueDbl)
        return;
    double& value = blocks[event.scene].dbl[event.slot];
    const auto add = [&](unsigned ms) { value += static_cast<double>(ms) * event.dblValue; };

    if (now < event.end) {
        // Equality matters for a fade at time 0, where prevTime is 0 too: without it fadeFrom
        // would not be set. From 0 to 1 over 1000 ms, a first frame at 16 ms gives 0.016.
        if (prevTime <= event.start) {
            value = event.fadeFrom;
            add(now - event.start);
        } else {
            add(now - prevTime);
        }
        return;
    }
    // The fade ends in this frame (or had ended before it).
    if (prevTime < event.start)
        add(event.end - event.start);
    else if (prevTime < event.end)
        add(event.end - prevTime);
    event.kind = EventDone;
}

void Script::WriteTitle(unsigned dt, bool sync)
{
    char title[100];
    const auto bar = static_cast<long long>(static_cast<double>(now) / msPerBar);
    std::snprintf(title, sizeof title, "Position: #%d, FPS: %d%s", static_cast<int>(bar),
                  static_cast<int>(1000u / dt), sync ? "SYNC" : "");
    host->SetTitle(title);
}
