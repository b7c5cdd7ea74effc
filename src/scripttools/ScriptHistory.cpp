// Edits written over the known text, and their undoing.
#include "scripttools/ScriptHistory.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool ReadWhole(const std::string& path, std::string& text)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    text.clear();
    char buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, got);
    const bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}

} // namespace

void ScriptHistory::Read(std::string_view text)
{
    if (knownRead && text == known)
        return;
    known.assign(text);
    knownRead = true;
    done.clear();
    undone.clear();
}

bool ScriptHistory::Current(std::string& text, Result& result)
{
    if (!ReadWhole(path, text)) {
        result.message = "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    if (!knownRead || text != known) {
        result.stale = true;
        result.message = path + " was changed on disk: it is read again, and nothing was written";
        return false;
    }
    return true;
}

bool ScriptHistory::HoldsKnown()
{
    std::string text;
    return knownRead && ReadWhole(path, text) && text == known;
}

bool ScriptHistory::Write(const std::string& text, std::string& why)
{
    // The file a link names is the one replaced, in its own folder.
    char resolved[PATH_MAX];
    const std::string target = realpath(path.c_str(), resolved) ? resolved : path;
    std::string temporary = target + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        why = "cannot write beside " + target + ": " + std::strerror(errno);
        return false;
    }
    struct stat info {};
    if (stat(target.c_str(), &info) == 0)
        fchmod(fd, info.st_mode & 07777);
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        written += static_cast<size_t>(n);
    }
    const bool complete = written == text.size() && fsync(fd) == 0;
    const int error = errno;
    close(fd);
    if (!complete || std::rename(temporary.c_str(), target.c_str()) != 0) {
        why = "cannot write " + target + ": " + std::strerror(complete ? errno : error);
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

ScriptHistory::Result ScriptHistory::Apply(const std::function<ScriptEdit(std::string_view)>& edit)
{
    Result result;
    std::string text;
    if (!Current(text, result))
        return result;
    ScriptEdit made = edit(text);
    result.line = made.line;
    if (!made.done) {
        result.message = made.why;
        return result;
    }
    if (made.text == text) {
        result.message = "line " + std::to_string(made.line) + " is as it was";
        return result;
    }
    if (!Write(made.text, result.message))
        return result;
    if (done.size() == Depth)
        done.erase(done.begin());
    done.push_back({std::move(text), made.text, made.line});
    undone.clear();
    known = std::move(made.text);
    result.written = true;
    result.message = "line " + std::to_string(made.line) +
                     (made.was.empty() ? " added: " + made.is : ": " + made.was + " -> " + made.is);
    if (!made.note.empty())
        result.message += " (" + made.note + ")";
    return result;
}

ScriptHistory::Result ScriptHistory::Swap(std::vector<Step>& from, std::vector<Step>& to, bool undo)
{
    Result result;
    if (from.empty()) {
        result.message = undo ? "nothing to undo" : "nothing to redo";
        return result;
    }
    std::string text;
    if (!Current(text, result))
        return result;
    Step& step = from.back();
    const std::string& wanted = undo ? step.before : step.after;
    if (!Write(wanted, result.message))
        return result;
    known = wanted;
    result.written = true;
    result.line = step.line;
    result.message = (undo ? "undone: line " : "redone: line ") + std::to_string(step.line);
    to.push_back(std::move(step));
    from.pop_back();
    return result;
}

ScriptHistory::Result ScriptHistory::Undo() { return Swap(done, undone, true); }

ScriptHistory::Result ScriptHistory::Redo() { return Swap(undone, done, false); }
