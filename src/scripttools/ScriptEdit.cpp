// One token rewritten, or one line added, as the reader placed them.
#include "scripttools/ScriptEdit.h"

#include "script/ScriptCommands.h"
#include "script/TextTokens.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

std::unique_ptr<Script> Read(std::string_view text)
{
    auto script = std::make_unique<Script>();
    script->LoadText(text, nullptr);
    return script;
}

std::string LineName(int line) { return "line " + std::to_string(line); }

// The defines written in a line as it stands in the file, with the line of
// each one's latest definition before it: what made a token the file does
// not hold.
std::string DefinesOf(const ScriptSource& source, const ScriptLine& line)
{
    const std::string_view raw = source.RawText(line);
    std::string names;
    for (int i = 0; i < line.number - 1; ++i) {
        const ScriptLine& other = source.Line(i);
        const int token = other.command == CommandDefine ? source.Find(other, TokenName) : -1;
        if (token < 0)
            continue;
        const std::string_view name = source.TokenText(other, token);
        if (name.empty() || raw.find(name) == std::string_view::npos)
            continue;
        const std::string entry =
            std::string(name) + " (line " + std::to_string(other.number) + ")";
        if (names.find(entry) == std::string::npos)
            names += (names.empty() ? "" : ", ") + entry;
    }
    return names.empty() ? "a define" : "the define " + names;
}

// The line, when it is one the reader read as a timed command; else why not,
// in the edit about to be made of it.
const ScriptLine* EventLineAt(const ScriptSource& source, int number, ScriptEdit& edit)
{
    edit.line = number;
    if (number < 1 || number > source.LineCount()) {
        edit.why = LineName(number) + " is no longer in the script";
        return nullptr;
    }
    const ScriptLine& line = source.Line(number - 1);
    if (line.kind != LineCommand || !Commands[line.command].onTimeline) {
        edit.why = LineName(number) + " is no longer an event";
        return nullptr;
    }
    return &line;
}

// The text with the token of role on line replaced by written; the line has
// one.
ScriptEdit Rewrite(const ScriptSource& source, const ScriptLine& line, TokenRole role,
                   std::string_view what, const std::string& written)
{
    ScriptEdit edit;
    edit.line = line.number;
    const int token = source.Find(line, role);
    const int column = source.RawColumn(line, token);
    if (column < 0) {
        edit.why = LineName(line.number) + " takes its " + std::string(what) + " from " +
                   DefinesOf(source, line) + ": change it there, or write it on the line";
        return edit;
    }
    const std::string_view text = source.Text();
    const size_t at = line.rawBegin + static_cast<size_t>(column);
    const size_t length = static_cast<size_t>(source.Token(line, token).length);
    edit.text.reserve(text.size() + written.size());
    edit.text.append(text.substr(0, at)).append(written).append(text.substr(at + length));
    edit.was = text.substr(at, length);
    edit.is = written;
    edit.done = true;
    return edit;
}

// Where the line after this one starts, and the line end it uses.
size_t NextLineStart(std::string_view text, const ScriptLine& line, std::string_view& ending)
{
    const size_t lf = text.find('\n', line.rawBegin);
    if (lf == std::string_view::npos) {
        ending = text.find("\r\n") != std::string_view::npos ? "\r\n" : "\n";
        return text.size();
    }
    ending = lf > 0 && text[lf - 1] == '\r' ? "\r\n" : "\n";
    return lf + 1;
}

// An edit is kept only when its text, read again, gives the line's event
// what was asked: defines replace text inside words too, so a written token
// may read as something else (a define named 5 turns =5000 into another
// time).
template <typename Gives> ScriptEdit Verified(ScriptEdit edit, Gives gives)
{
    if (!edit.done)
        return edit;
    const auto script = Read(edit.text);
    for (int i = script->EventCount() - 1; i >= 0; --i)
        if (script->Source().EventLine(i) == edit.line)
            if (gives(script->Event(i)))
                return edit;
    edit.done = false;
    edit.text.clear();
    edit.why = LineName(edit.line) + " would not read as written (" + edit.is +
               "): a define changes it; nothing was written";
    return edit;
}

// A time token of a line (its time, or a fade's duration) rewritten as ms in
// its own notation, at the tempo the line was read with, and kept when the
// event reads back as gives says.
template <typename Gives>
ScriptEdit RewriteTime(const Script& script, const ScriptLine& line, TokenRole role,
                       std::string_view what, unsigned ms, Gives gives)
{
    const ScriptSource& source = script.Source();
    const std::string written =
        WriteTime(source.TokenText(line, source.Find(line, role)), ms, script.TempoAt(line.number));
    return Verified(Rewrite(source, line, role, what, written), gives);
}

} // namespace

std::string WriteTime(std::string_view notation, unsigned ms, Tempo tempo)
{
    if (notation.empty() || notation[0] != '#' || !(tempo.msPerBeat > 0.0))
        return "=" + std::to_string(ms);
    const double bar = std::floor(ms / tempo.msPerBar);
    const double beat = (ms - bar * tempo.msPerBar) / tempo.msPerBeat;
    char written[64];
    const long whole = static_cast<long>(bar);
    // Whole beats first, then as few decimals as read back to ms: the reader
    // truncates, so a beat is written rounded up at each precision.
    for (int decimals = 0; decimals <= 9; ++decimals) {
        const double scale = std::pow(10.0, decimals);
        const double up = std::ceil(beat * scale - 1e-9) / scale;
        if (decimals == 0 && up == 0.0)
            std::snprintf(written, sizeof written, "#%ld", whole);
        else
            std::snprintf(written, sizeof written, "#%ld.%.*f", whole, decimals, up);
        if (ParseTimeAt(written, tempo) == ms)
            return written;
    }
    return "=" + std::to_string(ms);
}

std::string WriteSlotValue(ValueType type, double value)
{
    if (type == ValueBool)
        return value != 0.0 ? "true" : "false";
    if (type == ValueLng) {
        const double whole = std::clamp(std::round(value), -2147483648.0, 2147483647.0);
        return std::to_string(static_cast<long>(whole));
    }
    if (!std::isfinite(value))
        value = 0.0;
    if (value == 0.0)
        return "0"; // not "-0"
    char written[32];
    const auto result = std::to_chars(written, written + sizeof written, value);
    return std::string(written, result.ptr);
}

ScriptEdit MoveEventLine(std::string_view text, int number, unsigned ms)
{
    const auto script = Read(text);
    ScriptEdit edit;
    const ScriptLine* line = EventLineAt(script->Source(), number, edit);
    if (!line)
        return edit;
    if (script->Source().Find(*line, TokenTime) < 0) {
        edit.why = LineName(number) + " has no time to move";
        return edit;
    }
    return RewriteTime(*script, *line, TokenTime, "time", ms,
                       [&](const ScriptEvent& event) { return event.start == ms; });
}

ScriptEdit SetFadeLength(std::string_view text, int number, unsigned lengthMs)
{
    const auto script = Read(text);
    ScriptEdit edit;
    const ScriptLine* line = EventLineAt(script->Source(), number, edit);
    if (!line)
        return edit;
    if (line->command != CommandFade || script->Source().Find(*line, TokenDuration) < 0) {
        edit.why = LineName(number) + " is no " + CommandName(CommandFade) + " with a length";
        return edit;
    }
    return RewriteTime(*script, *line, TokenDuration, "length", lengthMs,
                       [&](const ScriptEvent& event) {
                           return event.kind == EventFade && event.end - event.start == lengthMs;
                       });
}

ScriptEdit SetSlotValue(std::string_view text, int scene, TimelineSlot slot, unsigned ms,
                        double value)
{
    const auto script = Read(text);
    const ScriptSource& source = script->Source();
    const std::string written = WriteSlotValue(slot.type, value);
    // The Set as read back: the slot, at ms, with the value as written reads.
    const auto sets = [&](const ScriptEvent& event) {
        if (event.kind != EventSet || event.scene != scene || event.valueType != slot.type ||
            event.slot != slot.index || event.start != ms)
            return false;
        if (slot.type == ValueDbl)
            return event.dblValue == TokenToDouble(written);
        if (slot.type == ValueLng)
            return event.lngValue == static_cast<std::int32_t>(TokenToLong(written));
        return event.boolValue == (written == "true" ? 1 : 0);
    };
    // The Set that writes the slot at that time and wins there.
    int setAt = -1;
    // The event lines at or before ms that come latest: the scene's, and any.
    int sceneAnchor = -1, anyAnchor = -1, firstEvent = -1;
    unsigned sceneAnchorMs = 0, anyAnchorMs = 0;
    for (int i = 0; i < script->EventCount(); ++i) {
        const ScriptEvent& event = script->Event(i);
        const int number = source.EventLine(i);
        if (!WritesSlot(event) && event.kind != EventPattern)
            continue;
        if (firstEvent < 0 || number < firstEvent)
            firstEvent = number;
        if (event.start > ms)
            continue;
        if (event.kind == EventSet && event.scene == scene && event.valueType == slot.type &&
            event.slot == slot.index && event.start == ms)
            setAt = number;
        if (anyAnchor < 0 || event.start >= anyAnchorMs)
            anyAnchor = number, anyAnchorMs = event.start;
        if (event.kind != EventPattern && event.scene == scene &&
            (sceneAnchor < 0 || event.start >= sceneAnchorMs))
            sceneAnchor = number, sceneAnchorMs = event.start;
    }
    // A Fade of the slot under way there goes on moving it from the value set.
    std::string note;
    for (int i = 0; i < script->EventCount() && note.empty(); ++i) {
        const ScriptEvent& event = script->Event(i);
        if (event.kind == EventFade && event.scene == scene && slot.type == ValueDbl &&
            event.slot == slot.index && event.start <= ms && ms < event.end)
            note = std::string("the ") + CommandName(CommandFade) + " on line " +
                   std::to_string(source.EventLine(i)) + " goes on changing it from there";
    }
    const auto noted = [&](ScriptEdit edit) {
        if (edit.done)
            edit.note = note;
        return edit;
    };
    if (setAt > 0) {
        const ScriptLine& line = source.Line(setAt - 1);
        if (line.command == CommandSet && source.Written(line, TokenValue))
            return noted(Verified(Rewrite(source, line, TokenValue, "value", written), sets));
        // A Set whose value a define writes is left alone: a new line after
        // it wins at the same time.
        sceneAnchor = setAt;
    }

    const int anchor = sceneAnchor > 0 ? sceneAnchor : anyAnchor;
    const std::string_view all = source.Text();
    std::string_view ending = "\n";
    size_t at = all.size();
    std::string notation = "#";
    // A text that ends with a line end is read with one more, empty, line.
    int number = all.empty() ? 1 : all.back() == '\n' ? source.LineCount() : source.LineCount() + 1;
    if (anchor > 0) {
        const ScriptLine& line = source.Line(anchor - 1);
        at = NextLineStart(all, line, ending);
        if (source.Written(line, TokenTime))
            notation = std::string(source.TokenText(line, source.Find(line, TokenTime)));
        number = anchor + 1;
    } else if (firstEvent > 0) {
        // Before every event: all of them come later.
        const ScriptLine& line = source.Line(firstEvent - 1);
        NextLineStart(all, line, ending);
        at = line.rawBegin;
        number = firstEvent;
    } else if (!all.empty()) {
        NextLineStart(all, source.Line(source.LineCount() - 1), ending);
    }
    const auto withSlot = [&](const std::string& identifier) {
        std::string added = WriteTime(notation, ms, script->TempoAt(number)) + " " +
                            CommandName(CommandSet) + " " + identifier + " " + written;
        ScriptEdit edit;
        edit.line = number;
        edit.text.reserve(all.size() + added.size() + 4);
        edit.text.append(all.substr(0, at));
        // A last line without its end gets one before the new line.
        if (at == all.size() && at > 0 && all.back() != '\n')
            edit.text.append(ending);
        edit.text.append(added).append(ending).append(all.substr(at));
        edit.is = std::move(added);
        edit.done = true;
        return Verified(std::move(edit), sets);
    };
    // In the author's words: a name the script defines for the slot, or else
    // for its scene, when the line reads as that slot with it.
    const std::string sceneName = "scene." + std::to_string(scene);
    const std::string slotName = TimelineSlotName(slot);
    const std::string identifier = sceneName + "." + slotName;
    for (const bool whole : {true, false})
        for (const auto& [name, value] : script->Defines()) {
            if (value != (whole ? identifier : sceneName))
                continue;
            ScriptEdit named = withSlot(whole ? name : name + "." + slotName);
            if (named.done)
                return noted(std::move(named));
        }
    return noted(withSlot(identifier));
}
