// Define expansion: order, overlaps, in-place scanning.
#include "ScriptFixture.h"

#include <gtest/gtest.h>

namespace {

struct ExpandCase {
    const char* defines; // script lines run before the expansion
    const char* line;
    const char* expanded;
};

TEST(Defines, ExpandAsPlainSubstringsInNameOrder)
{
    const ExpandCase cases[] = {
        {"", "=0 Set scene.1.RUN", "=0 Set scene.1.bool.0 true"},
        {"", "Set scene.0.RUNNING true", "Set scene.0.bool.0 trueNING true"},
        {"", "=0 Set scene.2.STOP", "=0 Set scene.2.bool.0 false"},
        {"Define DIR=data/png/", "LoadImage logo DIRlogo.png", "LoadImage logo data/png/logo.png"},
        {"Define A = 1 2", "x A", "x 1"},
        {"Define SPEED=1.5\nDefine SPEED=2.0", "a 1.5 b", "a 2.0 b"},
        {"Define AB=x", "AB", "AB"}, // not longer than the name: unchanged
        {"Define AB=x", "ABAB", "xx"},
        {"Define XY=X\nDefine X=Q", "XY!", "QY!"}, // X comes first: XY never matches
        {"Define B=xC\nDefine C=y", "B.", "xy."},  // later names expand inside values
        {"Define C=xB\nDefine B=y", "C.", "xB."},  // earlier ones do not
        {"Define X=Xa", "XX.", "XaXa."},           // own name first: scanning moves past it
        {"Define AB=xA", "ABB.", "xxA."}, // a match across the value's end consumes the line
    };
    for (const ExpandCase& c : cases) {
        ScriptUnderTest s;
        ASSERT_TRUE(s.Load(c.defines)) << c.defines;
        std::string line = c.line;
        s->ExpandDefines(line);
        EXPECT_EQ(line, c.expanded) << c.defines << " | " << c.line;
    }
}

TEST(Defines, RedefiningByNameDefinesTheValueInstead)
{
    ScriptUnderTest s;
    ASSERT_TRUE(s.Load("Define SPEED=1.5\nDefine SPEED=2.0"));
    ASSERT_NE(s->Define("1.5"), nullptr);
    EXPECT_EQ(*s->Define("1.5"), "2.0");
    EXPECT_EQ(*s->Define("SPEED"), "1.5");
}

TEST(Defines, PrefixLookupCreatesAnEmptyDefine)
{
    ScriptUnderTest s;
    EXPECT_EQ(s->Define("_IMG_DIR"), nullptr);
    ASSERT_TRUE(s.Load("LoadImage a a.png"));
    ASSERT_NE(s->Define("_IMG_DIR"), nullptr);
    EXPECT_EQ(*s->Define("_IMG_DIR"), "");
    std::string line = "x_IMG_DIRy";
    s->ExpandDefines(line);
    EXPECT_EQ(line, "xy");
}

TEST(Defines, ExpansionThatKeepsGrowingIsCutOffWithAMessage)
{
    // Each define multiplies the line; together they would outgrow memory.
    const std::string names = "PQRTUVWX";
    std::string text;
    for (size_t i = 0; i + 1 < names.size(); ++i)
        text += std::string("Define ") + names[i] + "=" + std::string(16, names[i + 1]) + "\n";
    text += "=0 Set scene.0.dbl.0 PP\n=0 Set scene.0.lng.0 1";
    ScriptUnderTest s;
    EXPECT_FALSE(s.Load(text));
    ASSERT_EQ(s.host.errors.size(), 1u);
    EXPECT_EQ(s.host.errors[0].message, "Line too long after define expansion");
    EXPECT_EQ(s.host.errors[0].text, "=0 Set scene.0.dbl.0 PP");
    EXPECT_EQ(s->EventCount(), 1);
}

} // namespace
