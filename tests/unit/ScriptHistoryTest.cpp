// The script file under the authoring mode's edits: undo and redo give the
// file back byte for byte, and a file changed by another editor is never
// overwritten with a stale copy.
#include "scripttools/ScriptHistory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <system_error>
#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

class ScriptHistoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = std::filesystem::path(::testing::TempDir()) / "history";
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        path = (folder / "script.txt").string();
        Save(Original);
        history = ScriptHistory(path);
        known = Original;
        history.Read(known);
    }
    // The file read again after a step, as the editor reads it.
    ScriptHistory::Result Read(ScriptHistory::Result result)
    {
        if (result.written || result.stale) {
            known = File();
            history.Read(known);
        }
        return result;
    }
    ScriptHistory::Result Apply(const std::function<ScriptEdit(std::string_view)>& edit,
                                const ScriptHistory::Check& check = {})
    {
        return Read(history.Apply(known, edit, check));
    }
    ScriptHistory::Result Undo() { return Read(history.Undo(known)); }
    ScriptHistory::Result Redo() { return Read(history.Redo(known)); }
    void TearDown() override { std::filesystem::remove_all(folder); }
    void Save(const std::string& text) const
    {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }
    std::string File() const
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static ScriptEdit Move(std::string_view text) { return MoveEventLine(text, 2, 3840); }

    static constexpr const char* Original =
        "// a comment\r\n=0 Set scene.0.RUN   // run\r\n\r\nDefine X=1\r\n";
    std::filesystem::path folder;
    std::string path;
    std::string known; // the text as the editor last read it
    ScriptHistory history{""};
};

TEST_F(ScriptHistoryTest, UndoAndRedoGiveTheFileBackByteForByte)
{
#ifndef _WIN32
    chmod(path.c_str(), 0640);
#endif
    ScriptHistory::Result result = Apply(Move);
    ASSERT_TRUE(result.written) << result.message;
    const std::string moved =
        "// a comment\r\n=3840 Set scene.0.RUN   // run\r\n\r\nDefine X=1\r\n";
    EXPECT_EQ(File(), moved);
    EXPECT_EQ(result.line, 2);
#ifndef _WIN32 // a mode is POSIX's; Windows keeps the file's ACL
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u); // the file keeps its permissions
#endif

    // Reading back what was written keeps the history.
    result = Undo();
    ASSERT_TRUE(result.written) << result.message;
    EXPECT_EQ(File(), Original);
    EXPECT_FALSE(Undo().written); // nothing more to undo
    EXPECT_EQ(File(), Original);
    result = Redo();
    ASSERT_TRUE(result.written) << result.message;
    EXPECT_EQ(File(), moved);
    EXPECT_FALSE(Redo().written);
    // Nothing but the file is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(ScriptHistoryTest, AFileChangedUnderneathIsNeverOverwritten)
{
    ASSERT_TRUE(Apply(Move).written);
    const std::string theirs = "=0 Set scene.1.RUN\n";
    Save(theirs); // another editor saves before the editor has read it
    for (const auto& act :
         {+[](ScriptHistory&h, const std::string&k) { return h.Undo(k); },
          +[](ScriptHistory&h, const std::string&k) {
              return h.Apply(k, [](std::string_view text) { return MoveEventLine(text, 2, 960); });
          }}) {
        const ScriptHistory::Result result = act(history, known);
        EXPECT_FALSE(result.written);
        EXPECT_TRUE(result.stale);
        EXPECT_NE(result.message.find("changed on disk"), std::string::npos) << result.message;
        EXPECT_EQ(File(), theirs);
    }
    // Once read, theirs is the text edits start from, and nothing before it
    // can be undone.
    known = theirs;
    history.Read(known);
    EXPECT_FALSE(history.CanUndo());
    ASSERT_TRUE(Apply([](std::string_view text) { return MoveEventLine(text, 1, 5); }).written);
    EXPECT_EQ(File(), "=5 Set scene.1.RUN\n");
}

// The whole script an edit gives is read first: an edit after which it would
// not read (here, one more event than a script holds) writes nothing.
TEST_F(ScriptHistoryTest, AnEditWhoseScriptWouldNotReadWritesNothing)
{
    const ScriptHistory::Check refuse = [](std::string_view text, std::string& why) {
        why = "too many events";
        return text.find("=3840") == std::string_view::npos;
    };
    const ScriptHistory::Result result = Apply(Move, refuse);
    EXPECT_FALSE(result.written);
    EXPECT_NE(result.message.find("too many events"), std::string::npos) << result.message;
    EXPECT_EQ(File(), Original);
    EXPECT_FALSE(history.CanUndo());
}

TEST_F(ScriptHistoryTest, AnEditThatCannotBeMadeWritesNothing)
{
    const ScriptHistory::Result result =
        Apply([](std::string_view text) { return MoveEventLine(text, 1, 5); });
    EXPECT_FALSE(result.written);
    EXPECT_NE(result.message.find("line 1 is no longer an event"), std::string::npos);
    EXPECT_EQ(File(), Original);
    EXPECT_FALSE(history.CanUndo());
}

TEST_F(ScriptHistoryTest, ALinkedScriptStaysALink)
{
    const std::string link = (folder / "linked.txt").string();
    std::error_code error;
    std::filesystem::create_symlink(path, link, error);
    if (error)
        GTEST_SKIP() << "symbolic links cannot be made here: " << error.message();
    ScriptHistory linked(link);
    ASSERT_TRUE(linked.Apply(Original, Move).written);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_NE(File().find("=3840 Set"), std::string::npos);
}

} // namespace
