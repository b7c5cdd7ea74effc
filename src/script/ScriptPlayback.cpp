// Playback: the timeline clock, the event walk, fades and the caption. Every
// step reads the script as loaded and writes only the playback state.
#include "script/Script.h"

#include "script/ScriptHost.h"

#include <charconv>
#include <cstring>
#include <string_view>
#include <type_traits>

static_assert(std::is_trivially_copyable_v<EffectParams>, "blocks are cleared with memset");

void Script::PlaybackState::Reset()
{
    static_cast<PlaybackClock&>(*this) = PlaybackClock{};
    // All bits zero is 0 and 0.0 in every slot. One memset rather than a
    // loop over the elements: in a coverage build every turn of such a loop
    // is traced. progress is left as it is: only the first eventCount
    // entries are ever read, and RewindEvents sets those before any is.
    if (blocksWritten)
        std::memset(blocks, 0, sizeof blocks);
    blocksWritten = false;
}

void Script::Start()
{
    playback.Reset();
    RewindEvents();
    playback.now = loaded.startPosition;
    if (loaded.startPosition != 0)
        host->SeekMusic(loaded.startPosition);
}

void Script::RewindEvents()
{
    for (int i = 0; i < loaded.eventCount; ++i)
        playback.progress[i] = loaded.events[i].kind;
}

void Script::Advance(unsigned dt)
{
    playback.blocksWritten = true;
    playback.prevTime = playback.now;
    playback.now = playback.now + dt;
    const int switchTo = ApplyDueEvents(loaded, playback);
    playback.lastSync = RunPatternClock(loaded, playback, dt, switchTo);
    if (dt != 0)
        WriteTitle(dt, playback.lastSync);
}

// Walks every event in line order; returns the pattern to switch to (the
// last switch due in this frame wins).
int Script::ApplyDueEvents(const Loaded& script, PlaybackState& state)
{
    const std::uint32_t now = state.now;
    int switchTo = state.currentPattern;
    for (int i = 0; i < script.eventCount; ++i) {
        const ScriptEvent& event = script.events[i];
        std::int32_t& kind = state.progress[i];
        switch (kind) {
        case EventSet:
            if (now >= event.start) {
                EffectParams& block = state.blocks[event.scene];
                if (event.valueType == ValueDbl)
                    block.dbl[event.slot] = event.dblValue;
                else if (event.valueType == ValueLng)
                    block.lng[event.slot] = event.lngValue;
                else
                    block.flag[event.slot] = event.boolValue;
                kind = EventDone;
            }
            break;
        case EventFade:
            if (now >= event.start)
                ApplyFade(event, kind, state);
            break;
        case EventPattern:
            if (now >= event.start) {
                state.patternPosition = 0.0f;
                switchTo = event.lngValue;
                kind = EventDone;
            }
            break;
        case EventTrig:
            if (now >= event.start) {
                state.blocks[event.scene].flag[event.slot] = 1;
                kind = EventTrigRelease;
            }
            break;
        case EventTrigRelease:
            if (now >= event.start) {
                state.blocks[event.scene].flag[event.slot] = 0;
                kind = EventDone;
            }
            break;
        default:
            break;
        }
    }
    return switchTo;
}

void Script::ApplyFade(const ScriptEvent& event, std::int32_t& kind, PlaybackState& state)
{
    if (event.valueType != ValueDbl)
        return;
    double& value = state.blocks[event.scene].dbl[event.slot];
    const auto add = [&](unsigned ms) { value += static_cast<double>(ms) * event.dblValue; };
    const std::uint32_t now = state.now;
    const std::uint32_t prevTime = state.prevTime;

    if (now < event.end) {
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
    kind = EventDone;
}

namespace {

// Copies text to at, returns the end.
char* Append(char* at, std::string_view text)
{
    std::memcpy(at, text.data(), text.size());
    return at + text.size();
}

} // namespace

// "Position: #%d, FPS: %d%s", put together without a format to read, as this
// runs every frame. The longest caption (two 11-character numbers) fits.
void Script::WriteTitle(unsigned dt, bool sync) const
{
    constexpr std::string_view position = "Position: #", fps = ", FPS: ", synced = "SYNC";
    static_assert(position.size() + fps.size() + synced.size() + 2 * 11 < TitleCapacity,
                  "the caption fits");
    char title[TitleCapacity];
    const auto bar = static_cast<long long>(static_cast<double>(playback.now) / loaded.msPerBar);
    char* const end = title + sizeof title;
    char* at = Append(title, position);
    at = std::to_chars(at, end, static_cast<int>(bar)).ptr;
    at = Append(at, fps);
    at = std::to_chars(at, end, static_cast<int>(1000u / dt)).ptr;
    if (sync)
        at = Append(at, synced);
    *at = '\0';
    host->SetTitle(title);
}
