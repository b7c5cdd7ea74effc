// docs/SCENES.md says what the scenes' description says: each scene's
// handles in lookup order, its fixed files, its slot table row by row, and
// the values that mean something in each slot. And the description itself
// holds together: no handle twice in a scene, every choice within its slot.
#include "script/SceneDescription.h"

#include "script/EffectParams.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string ScenesDoc()
{
    std::ifstream file("docs/SCENES.md");
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// From "**Scene N," to the next scene's heading or the end.
std::string DocSection(const std::string& doc, int scene)
{
    const std::string heading = "**Scene " + std::to_string(scene) + ",";
    const size_t from = doc.find(heading);
    if (from == std::string::npos)
        return "";
    const size_t to = doc.find("**Scene ", from + heading.size());
    return doc.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

// The words in backquotes, in order.
std::vector<std::string> Quoted(const std::string& text)
{
    std::vector<std::string> words;
    for (size_t at = text.find('`'); at != std::string::npos;) {
        const size_t end = text.find('`', at + 1);
        if (end == std::string::npos)
            break;
        words.push_back(text.substr(at + 1, end - at - 1));
        at = text.find('`', end + 1);
    }
    return words;
}

// The parenthesis after the section's heading: "(handles `a`, `b`)".
std::string HandleNote(const std::string& section)
{
    const size_t open = section.find('(');
    const size_t close = section.find(')', open);
    return open == std::string::npos || close == std::string::npos
               ? ""
               : section.substr(open, close - open);
}

// The slot table's rows, by their first cell's slots ("`dbl.3`, `dbl.4`"
// gives two rows with the same meaning).
struct DocRow {
    std::string slot;
    std::string meaning;
};

std::vector<DocRow> SlotRows(const std::string& section)
{
    std::vector<DocRow> rows;
    std::istringstream lines(section);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("| `", 0) != 0)
            continue;
        const size_t split = line.find(" | ", 2);
        const std::string meaning = line.substr(split + 3);
        for (const std::string& slot : Quoted(line.substr(0, split)))
            rows.push_back({slot, meaning});
    }
    return rows;
}

std::string SlotText(const SceneSlot& slot)
{
    return std::string(SlotTypeName(slot.type)) + "." + std::to_string(slot.index);
}

std::string SpanEnd(double value)
{
    std::ostringstream text;
    text << value;
    return text.str();
}

TEST(SceneDescription, TheDocumentationListsEachScenesHandlesInOrder)
{
    const std::string doc = ScenesDoc();
    ASSERT_FALSE(doc.empty()) << "docs/SCENES.md is read from the repository's root";
    for (int scene = 0; scene < SceneCount; ++scene) {
        const std::string section = DocSection(doc, scene);
        ASSERT_FALSE(section.empty()) << "no section for scene " << scene;
        std::vector<std::string> documented;
        for (const std::string& word : Quoted(HandleNote(section)))
            if (word.find('/') == std::string::npos)
                documented.push_back(word);
        const EntryList<const char*> handles = DescribeScene(scene).handles;
        EXPECT_EQ(documented, std::vector<std::string>(handles.begin(), handles.end()))
            << "scene " << scene;
    }
}

// Each fixed file is named in its scene's section, by its path or, under a
// folder the section names, by its file name; in the description's order.
TEST(SceneDescription, TheDocumentationNamesEachScenesFixedFiles)
{
    const std::string doc = ScenesDoc();
    for (int scene = 0; scene < SceneCount; ++scene) {
        const std::vector<std::string> words = Quoted(DocSection(doc, scene));
        auto from = words.begin();
        for (const char* path : DescribeScene(scene).files) {
            const std::string full = path;
            const std::string name = full.substr(full.rfind('/') + 1);
            const auto found = std::find_if(from, words.end(), [&](const std::string& word) {
                return word == full || word == name;
            });
            EXPECT_NE(found, words.end()) << "scene " << scene << ": " << path;
            if (found != words.end())
                from = found + 1;
        }
    }
}

// The table's rows are the description's slots, and each row states the
// values that mean something: "LOW to HIGH", or each choice as "VALUE name".
TEST(SceneDescription, TheDocumentationsSlotTablesMatch)
{
    const std::string doc = ScenesDoc();
    for (int scene = 0; scene < SceneCount; ++scene) {
        const std::vector<DocRow> rows = SlotRows(DocSection(doc, scene));
        const EntryList<SceneSlot> slots = DescribeScene(scene).slots;
        ASSERT_EQ(rows.size(), static_cast<size_t>(slots.count)) << "scene " << scene;
        for (int i = 0; i < slots.count; ++i) {
            const SceneSlot& slot = slots[i];
            const std::string& meaning = rows[i].meaning;
            EXPECT_EQ(rows[i].slot, SlotText(slot)) << "scene " << scene << " row " << i;
            if (slot.range == SlotSpan) {
                EXPECT_NE(meaning.find(SpanEnd(slot.low) + " to " + SpanEnd(slot.high)),
                          std::string::npos)
                    << "scene " << scene << " " << SlotText(slot) << ": " << meaning;
            }
            for (const SlotChoice& choice : slot.choices)
                EXPECT_NE(meaning.find(std::to_string(choice.value) + " " + choice.meaning),
                          std::string::npos)
                    << "scene " << scene << " " << SlotText(slot) << ": " << meaning;
        }
    }
}

TEST(SceneDescription, HoldsTogether)
{
    for (int scene = 0; scene < SceneCount; ++scene) {
        const SceneDescription& description = DescribeScene(scene);
        ASSERT_NE(description.name, nullptr) << scene;
        const std::set<std::string> distinct(description.handles.begin(),
                                             description.handles.end());
        EXPECT_EQ(distinct.size(), static_cast<size_t>(description.handles.count))
            << "a handle twice in scene " << scene;
        EXPECT_EQ(description.files.count > 0, *description.fileUse != '\0') << scene;
        std::set<std::string> slotsSeen;
        for (const SceneSlot& slot : description.slots) {
            const std::string text = SlotText(slot);
            EXPECT_TRUE(slotsSeen.insert(text).second) << "scene " << scene << " " << text;
            const int size = slot.type == ValueDbl   ? ParamsDblSlots
                             : slot.type == ValueLng ? ParamsLngSlots
                                                     : ParamsFlagSlots;
            EXPECT_LT(slot.index, size) << "scene " << scene << " " << text;
            EXPECT_NE(text, "bool.0") << "every scene's run flag is not listed";
            EXPECT_EQ(slot.choices.count > 0, slot.range == SlotChoices || slot.range == SlotBits)
                << "scene " << scene << " " << text;
            EXPECT_TRUE(slot.range != SlotSpan || slot.low < slot.high)
                << "scene " << scene << " " << text;
            int bits = 0;
            for (const SlotChoice& choice : slot.choices) {
                if (slot.range != SlotBits)
                    continue;
                EXPECT_EQ(choice.value & (choice.value - 1), 0) << choice.meaning << " is no bit";
                EXPECT_EQ(bits & choice.value, 0) << choice.meaning << " twice";
                bits |= choice.value;
            }
        }
    }
    EXPECT_EQ(DescribeScene(SceneCount).name, nullptr);
    EXPECT_EQ(DescribeScene(-1).handles.count, 0);
}

} // namespace
