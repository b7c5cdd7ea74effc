#include "script/TextTokens.h"

#include <gtest/gtest.h>

namespace {

TEST(Trim, RemovesSpacesTabsAndLineFeedsButNotCarriageReturns)
{
    const std::pair<const char*, const char*> cases[] = {
        {"  a b \t", "a b"}, {"\t\n x\n", "x"}, {" \t ", ""}, {"", ""},
        {"x\r", "x\r"},      {"\rx", "\rx"},
    };
    for (const auto& c : cases) {
        std::string text = c.first;
        Trim(text);
        EXPECT_EQ(text, c.second) << '"' << c.first << '"';
    }
}

struct TokenCase {
    const char* text;
    char delimiter;
    const char* token;
    const char* rest;
};

TEST(NextToken, CutsOneTokenAndTrimsTheRest)
{
    const TokenCase cases[] = {
        {"Set   scene.0  x", ' ', "Set", "scene.0  x"},
        {"word", ' ', "word", ""},
        {" lead", ' ', "", "lead"},
        {"a..b", '.', "a", ".b"},
        {".b", '.', "", "b"},
        {"scene.1.dbl.0", '.', "scene", "1.dbl.0"},
        {"\tSet x", ' ', "Set", "x"},
        {"Set\tx", ' ', "Set\tx", ""},
        {"", ' ', "", ""},
    };
    for (const TokenCase& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(NextToken(text, c.delimiter), c.token) << c.text;
        EXPECT_EQ(text, c.rest) << c.text;
    }
}

} // namespace
