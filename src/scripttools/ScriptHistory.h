// The script file as the authoring mode changes it: an edit is made on the
// text the editor last read and written only while the file still holds that
// text, so a save from another editor always wins (it is read again, never
// overwritten); an edit whose whole script would not read is refused; and
// each edit can be undone and redone byte for byte. The file is replaced as
// git replaces its own (PlatformReplaceFile), so a failed write leaves it.
// Does not: make the edits (ScriptEdit does), read the script as a script
// (the caller's check does), or keep a copy of the text read (the caller's
// current reading is handed to each step).
#pragma once

#include "scripttools/ScriptEdit.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class ScriptHistory {
public:
    // How many edits can be undone.
    static constexpr size_t Depth = 200;

    explicit ScriptHistory(std::string scriptPath) : path(std::move(scriptPath)) {}

    // The script as read again. The text this history wrote last keeps it;
    // any other came from elsewhere, and what was done before it cannot be
    // undone.
    void Read(std::string_view text);

    struct Result {
        bool written = false;
        bool stale = false;  // the file was changed elsewhere: read it again
        int line = 0;        // the line the edit touched
        std::string message; // what was done, or why nothing was
    };
    // Whether an edit's whole text reads well; if not, why, for the author.
    using Check = std::function<bool(std::string_view text, std::string& why)>;
    // Makes the edit on known (the script as last read) and writes it, when
    // check passes it and the file still holds known.
    Result Apply(std::string_view known, const std::function<ScriptEdit(std::string_view)>& edit,
                 const Check& check = {});
    Result Undo(std::string_view known);
    Result Redo(std::string_view known);
    bool CanUndo() const { return !done.empty(); }
    bool CanRedo() const { return !undone.empty(); }

private:
    struct Step {
        std::string before, after;
        int line = 0;
    };
    // Writes text over known; false with the reason (and stale when the file
    // no longer holds known).
    bool Write(std::string_view known, std::string_view text, Result& result);
    Result Swap(std::string_view known, std::vector<Step>& from, std::vector<Step>& to, bool undo);

    std::string path;
    std::vector<Step> done, undone;
    // What was written last: an edit or a redo (done's last after), an undo
    // (undone's last before), or nothing yet.
    enum LastWrite { WroteNothing, WroteForward, WroteBack } last = WroteNothing;
};
