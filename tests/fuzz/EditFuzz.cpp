// libFuzzer target for the edits the authoring mode writes into a script:
// any bytes are read as a script, then each of its first event lines is
// moved, its fade made longer, and its slot given a value, at times and
// values that come from the input too. Whatever an edit makes of the text,
// it must not crash, and an edit it makes must change the text in one place
// only: its one token (or one added line), every other byte as it was.
// Input: the script text, then (after the last NUL byte, if any) 8 bytes
// for the times and the value.
// Seeds: tests/fuzz/corpus/script (any script is a good start).
#include "script/Script.h"
#include "scripttools/ScriptEdit.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// How many event lines of each input are edited: the edits read the text
// again each time.
constexpr int EditedLines = 4;

void Fail(const char* what, std::string_view before, const ScriptEdit& edit)
{
    std::fprintf(stderr, "%s on line %d: '%s' -> '%s'\n--- before\n%.*s\n--- after\n%s\n", what,
                 edit.line, edit.was.c_str(), edit.is.c_str(), static_cast<int>(before.size()),
                 before.data(), edit.text.c_str());
    std::abort();
}

// A done edit differs from the text in one span: `was` replaced by `is`
// (a line added: nothing replaced by the line and its end).
void CheckOneSpan(std::string_view before, const ScriptEdit& edit)
{
    if (!edit.done)
        return;
    const std::string_view after = edit.text;
    size_t head = 0;
    while (head < before.size() && head < after.size() && before[head] == after[head])
        ++head;
    size_t tail = 0;
    while (tail < before.size() - head && tail < after.size() - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    const size_t removed = before.size() - head - tail, added = after.size() - head - tail;
    if (edit.was.empty()) { // a line added, and perhaps the end of the last line before it
        if (removed != 0 || added < edit.is.size() + 1 || added > edit.is.size() + 4)
            Fail("a line was added and more changed", before, edit);
        return;
    }
    // The smallest difference lies within the token replaced.
    if (removed > edit.was.size() || added > edit.is.size() ||
        edit.is.size() - added != edit.was.size() - removed)
        Fail("more than the token changed", before, edit);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    std::string_view all(reinterpret_cast<const char*>(data), size);
    unsigned char numbers[8] = {};
    const size_t nul = all.rfind('\0');
    if (nul != std::string_view::npos) {
        const std::string_view tail = all.substr(nul + 1);
        std::memcpy(numbers, tail.data(), std::min(tail.size(), sizeof numbers));
        all = all.substr(0, nul);
    }
    const unsigned ms = numbers[0] | numbers[1] << 8 | (numbers[2] & 0x7f) << 16;
    const unsigned length = 1 + (numbers[3] | numbers[4] << 8);
    const double value = (static_cast<int>(numbers[5] | numbers[6] << 8) - 32768) / 64.0;
    const ValueType type = static_cast<ValueType>(numbers[7] % 3);

    Script script;
    script.LoadText(all, nullptr);
    int edited = 0;
    for (int i = 0; i < script.EventCount() && edited < EditedLines; ++i) {
        const ScriptEvent& event = script.Event(i);
        const int line = script.Source().EventLine(i);
        ++edited;
        CheckOneSpan(all, MoveEventLine(all, line, ms));
        if (event.kind == EventFade)
            CheckOneSpan(all, SetFadeLength(all, line, length));
        if (WritesSlot(event))
            CheckOneSpan(all, SetSlotValue(all, event.scene & 63, {type, event.slot % 5},
                                           event.start, value));
    }
    // A line that is none of them, and one past the end.
    CheckOneSpan(all, MoveEventLine(all, 1, ms));
    CheckOneSpan(all, MoveEventLine(all, script.Source().LineCount() + 1, ms));
    return 0;
}
