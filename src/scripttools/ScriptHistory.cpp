// Edits written over the text last read, and their undoing.
#include "scripttools/ScriptHistory.h"

#include "platform/PlatformReplaceFile.h"

// The last write decides what the file should now hold. After edits A to B and B to C and one
// undo, the file holds B, which is the before of undone's last step. If the text read equals that,
// both stacks stay valid.
void ScriptHistory::Read(std::string_view text)
{
    const std::string* ours = last == WroteForward && !done.empty()  ? &done.back().after
                              : last == WroteBack && !undone.empty() ? &undone.back().before
                                                                     : nullptr;
    if (ours && text == *ours)
        return;
    // Steps hold whole texts, so undoing one over a text from elsewhere would throw that text's
    // changes away.
    done.clear();
    undone.clear();
    last = WroteNothing;
}

bool ScriptHistory::Write(std::string_view known, std::string_view text, Result& result)
{
    // known is what the file must still hold for text to replace it. On success result is left
    // alone, and the caller fills it in.
    const ReplaceResult replaced = PlatformReplaceFile(path, known, text);
    if (replaced.outcome == ReplaceResult::Replaced)
        return true;
    if (replaced.outcome == ReplaceResult::Changed) {
        result.stale = true;
        result.message = path + " was changed on disk: it is read again, and nothing was written";
    } else {
        result.message = replaced.why;
    }
    return false;
}

ScriptHistory::Result ScriptHistory::Apply(std::string_view known,
                                           const std::function<ScriptEdit(std::string_view)>& edit,
                                           const Check& check)
{
    Result result;
    // The edit, the check and the write all come before the stacks are touched, so an edit that
    // fails at one of them leaves undo and redo as they were.
    ScriptEdit made = edit(known);
    result.line = made.line;
    if (!made.done) {
        result.message = made.why;
        return result;
    }
    // Recording a step that changes nothing would give an undo with no effect and lose the redo
    // steps.
    if (made.text == known) {
        result.message = "line " + std::to_string(made.line) + " is as it was";
        return result;
    }
    std::string why;
    if (check && !check(made.text, why)) {
        result.message = "line " + std::to_string(made.line) + " not changed: " + why;
        return result;
    }
    if (!Write(known, made.text, result))
        return result;
    // At 200 steps the oldest goes, so a 201st edit leaves steps 2 to 201.
    if (done.size() == Depth)
        done.erase(done.begin());
    done.push_back({std::string(known), made.text, made.line});
    // The undone steps followed from the text this edit has just replaced, so they can't be redone
    // over the new one.
    undone.clear();
    last = WroteForward;
    result.written = true;
    result.message = "line " + std::to_string(made.line) +
                     (made.was.empty() ? " added: " + made.is : ": " + made.was + " -> " + made.is);
    if (!made.note.empty())
        result.message += " (" + made.note + ")";
    return result;
}

// Undo passes done as from and undone as to, and Redo passes them the other way round. The step is
// not compared with known, so a text read again must go through Read before it is handed here.
ScriptHistory::Result ScriptHistory::Swap(std::string_view known, std::vector<Step>& from,
                                          std::vector<Step>& to, bool undo)
{
    Result result;
    if (from.empty()) {
        result.message = undo ? "nothing to undo" : "nothing to redo";
        return result;
    }
    Step& step = from.back();
    if (!Write(known, undo ? step.before : step.after, result))
        return result;
    result.written = true;
    result.line = step.line;
    result.message = (undo ? "undone: line " : "redone: line ") + std::to_string(step.line);
    // step refers into from, so it has to be used and moved out before pop_back destroys it. A
    // failed write returns earlier and leaves the step where it was.
    to.push_back(std::move(step));
    from.pop_back();
    last = undo ? WroteBack : WroteForward;
    return result;
}

ScriptHistory::Result ScriptHistory::Undo(std::string_view known)
{
    return Swap(known, done, undone, true);
}

ScriptHistory::Result ScriptHistory::Redo(std::string_view known)
{
    return Swap(known, undone, done, false);
}
