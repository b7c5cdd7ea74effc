/*
 * Checks the helpers that cut a script line into tokens and turn a token into a number. Each test
 * walks a table of inputs and expected results. Number tokens are views into longer text, so
 * further digits often stand right behind the view's end, where a reader that ran on would give
 * another value.
 */
#include "script/TextTokens.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

TEST(Trim, RemovesSpacesTabsAndLineFeedsButNotCarriageReturns)
{
    const std::pair<const char*, const char*> cases[] = {
        {"  a b \t", "a b"}, {"\t\n x\n", "x"}, {" \t ", ""}, {"", ""},
        {"x\r", "x\r"},      {"\rx", "\rx"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Trimmed(c.first), c.second) << '"' << c.first << '"';
}

struct TokenCase {
    const char* text;
    char delimiter;
    const char* token;
    const char* rest;
};

TEST(NextToken, CutsOneTokenAndTrimsTheRest)
{
    // One delimiter ends the token, then blanks are trimmed from the rest. So "a..b" cut at '.'
    // leaves ".b", whose own first token is empty, while all the spaces after "Set" go at once.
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
        // NextToken moves this view on to the rest, so the token is checked first and the view
        // after it.
        std::string_view text = c.text;
        EXPECT_EQ(NextToken(text, c.delimiter), c.token) << c.text;
        EXPECT_EQ(text, c.rest) << c.text;
    }
}

TEST(TokenNumbers, ReadTheTokenAloneAsTheCFunctionsWould)
{
    // Each token is the first `length` characters of the text: the digits
    // after it must not be read.
    struct NumberCase {
        const char* text;
        size_t length;
        int asInt;
        double asDouble;
    };
    // "1.25e3" cut to 4 characters is 1.25, not 1250. "0x1p3" is 0 as an integer, which stops at
    // the x, but 8.0 as a double: 1 times 2 to the power 3.
    const NumberCase cases[] = {
        {"1234", 2, 12, 12.0}, {"1.25e3", 4, 1, 1.25}, {"-7 8", 2, -7, -7.0}, {" 5", 2, 5, 5.0},
        {"x9", 2, 0, 0.0},     {"9", 0, 0, 0.0},       {"0x1p3", 5, 0, 8.0},  {"2.5.1", 3, 2, 2.5},
    };
    for (const NumberCase& c : cases) {
        const std::string_view token(c.text, c.length);
        EXPECT_EQ(TokenToInt(token), c.asInt) << c.text << " / " << c.length;
        EXPECT_EQ(TokenToLong(token), c.asInt) << c.text << " / " << c.length;
        EXPECT_EQ(TokenToDouble(token), c.asDouble) << c.text << " / " << c.length;
    }
    // A default view has a null data pointer, unlike the zero-length view of "9" in the table.
    EXPECT_EQ(TokenToInt(std::string_view()), 0);
    EXPECT_EQ(TokenToDouble(std::string_view()), 0.0);
}

TEST(TokenNumbers, LongTokensAreReadWholeAndAlone)
{
    // Longer than any number written by hand: the digits go on far past
    // where a short copy would stop, then the view stops before a last 7.
    const std::string digits = "1" + std::string(300, '0') + ".5" + "e-290" + "7";
    // 1e300 times 1e-290 gives 1e10. With the last 7 the exponent would be -2907 and the value
    // would underflow to 0.
    const std::string_view token(digits.data(), digits.size() - 1);
    const std::string alone(token);
    EXPECT_EQ(TokenToDouble(token), std::atof(alone.c_str()));
    EXPECT_EQ(TokenToDouble(token), 1e10);
    const std::string integer = "  -" + std::string(80, '0') + "42" + "9";
    const std::string_view intToken(integer.data(), integer.size() - 1);
    EXPECT_EQ(TokenToInt(intToken), -42);
    EXPECT_EQ(TokenToLong(intToken), -42L);
}

} // namespace
