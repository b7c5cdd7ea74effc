// The script file as the authoring mode changes it: an edit is written only
// over the text the editor last read, so a save from another editor always
// wins (it is read again, never overwritten with a stale copy), and each
// edit can be undone and redone byte for byte. A file is replaced whole, by
// a new file renamed over it, so a failed write leaves the old one.
// Does not: make the edits (ScriptEdit does) or read the script as a script.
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

    // The file as the editor last read it. A text other than the one last
    // written came from elsewhere: what was done before it cannot be undone.
    void Read(std::string_view text);
    const std::string& Known() const { return known; }

    struct Result {
        bool written = false;
        bool stale = false;  // the file was changed elsewhere: read it again
        int line = 0;        // the line the edit touched
        std::string message; // what was done, or why nothing was
    };
    // Whether the file still holds the text last read or written (a save
    // of this editor's own, seen by a watch, needs no reading).
    bool HoldsKnown();
    // Makes the edit on the file as it stands, and writes it.
    Result Apply(const std::function<ScriptEdit(std::string_view)>& edit);
    Result Undo();
    Result Redo();
    bool CanUndo() const { return !done.empty(); }
    bool CanRedo() const { return !undone.empty(); }

private:
    struct Step {
        std::string before, after;
        int line = 0;
    };
    // The file, when it still holds what the editor knows; else the reason.
    bool Current(std::string& text, Result& result);
    bool Write(const std::string& text, std::string& why);
    Result Swap(std::vector<Step>& from, std::vector<Step>& to, bool undo);

    std::string path;
    std::string known;
    bool knownRead = false;
    std::vector<Step> done, undone;
};
