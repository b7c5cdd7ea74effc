// Replacing a file the user also edits elsewhere, as git writes its own files:
// the new text goes to NAME.lock beside it (made exclusively, written,
// flushed), which then takes the file's place only while the file still
// holds the text the caller last read. A save from another program is kept.
// Does not: merge, retry, or keep ACLs and extended attributes on POSIX (mode
// and owner are kept); a file with other hard links, or one nobody may write,
// is refused. One source file per system behind this header.
//
// What is promised, and where it stops:
// - Another program's save that lands before the swap, in place or by
//   renaming a new file over the name, is kept byte for byte under the name,
//   and the edit is refused (Changed). On Linux the swap is an atomic
//   exchange of NAME.lock and NAME; the file swapped out is then compared
//   with the text last read and, if it differs, exchanged back, so no save
//   falls between a check and a rename.
// - A save that lands after the swap is later than ours and wins: an editor
//   that writes in place opens by name, so it writes over the new file.
// - Not covered: a program that opened the old file before the swap and
//   writes into it after the swapped-out copy was compared: that write goes
//   to a file no longer under the name, and is lost with it.
// - Where the file system cannot exchange two names, the file is compared and
//   then renamed over: a save between the two is replaced. The window is the
//   time of one comparison, not of the whole write.
// - On Windows, which cannot exchange two names, ReplaceFileW moves the file
//   under the name aside (NAME.lock.old) as NAME.lock takes its place,
//   keeping the file's attributes and ACL (where the file system cannot, two
//   moves that overwrite no name). What went aside is compared as on Linux
//   and, if it is another save, moved back over ours, unless the name no
//   longer holds our text. A save renamed over the name between that look and
//   the move back is replaced: the window is one small read, and only when
//   a save has already landed. Mode and owner are the ACL's there.
// - NAME.lock (or on Windows NAME.lock.old) left by an interrupted write is
//   never removed here: the caller
//   is told, and the user removes it. Only a program following the same
//   rule (an exclusive NAME.lock) is kept out while we write.
#pragma once

#include <functional>
#include <string>
#include <string_view>

struct ReplaceResult {
    enum Outcome {
        Replaced, // the file holds the new text
        Changed,  // the file did not hold the text expected: it is left as it is
        Failed,   // nothing was written, for the reason in why
    } outcome = Failed;
    std::string why; // for Changed and Failed: a sentence naming the file
};

// Replaces the file at path with text, but only while it holds expected byte
// for byte. Through a symbolic link the link stays a link, and the file it
// names is replaced in its own folder, keeping its mode and (when allowed)
// its owner. The hooks are for tests, to land another program's save where
// it is hardest to see: beforeSwap runs after the lock file is written and
// before it takes the file's place; afterSwap right after the exchange (or
// the move aside), before the file swapped out is compared (not run where
// the file system has neither).
ReplaceResult PlatformReplaceFile(const std::string& path, std::string_view expected,
                                  std::string_view text,
                                  const std::function<void()>& beforeSwap = {},
                                  const std::function<void()>& afterSwap = {});
