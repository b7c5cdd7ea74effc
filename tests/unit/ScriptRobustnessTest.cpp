// Scripts stitched at random from the language's own pieces and from junk:
// loading and playing them must never crash, hang or touch memory outside
// the blocks (the sanitizer build checks the last).
#include "ScriptFixture.h"

#include <gtest/gtest.h>
#include <random>
#include <string>

namespace {

// clang-format off
const char* const pieces[] = {
    "Set", "Trig", "Fade", "Define", "DefinePattern", "UsePattern", "DisablePattern", "LoadImage",
    "LoadMusic", "Goto", "End", "scene.", "scene.0.", "scene.63.", "scene.64.", "scene.-1.",
    "dbl.", "lng.", "bool.", "RUN", "STOP", "RUNNING", "0", "9", "10", "11", "12", "-1",
    "2147483647", "4294967295", "99999999999999999999", "1e308", "-1e308", "nan", "inf", "true",
    "false", "from", "to", "time", "=", "#", "=0", "=-1", "#0", "#1.2.5", "#-3", "#99999999",
    "x...", "xxxx", ".", "..", "/", "//", " ", "  ", "\t", "\r", "A", "A=", "=A", "AA", "_IMG_DIR",
    "_MUSIC_DIR", "a.png", "b.avi", "c.ogg",
};
// clang-format on

std::string RandomScript(std::mt19937& random)
{
    std::uniform_int_distribution<int> lines(0, 30), tokens(0, 9), piece(0, std::size(pieces) - 1),
        byte(1, 255), junk(0, 20);
    std::string text;
    const int lineCount = lines(random);
    for (int l = 0; l < lineCount; ++l) {
        const int tokenCount = tokens(random);
        for (int t = 0; t < tokenCount; ++t) {
            if (junk(random) == 0)
                text += static_cast<char>(byte(random));
            else
                text += pieces[piece(random)];
            if (junk(random) < 12)
                text += ' ';
        }
        text += '\n';
    }
    return text;
}

TEST(ScriptRobustness, RandomScriptsLoadAndPlayWithoutHarm)
{
    std::mt19937 random(20261215);
    std::uniform_int_distribution<unsigned> frame(0, 5000);
    for (int i = 0; i < 3000; ++i) {
        ScriptUnderTest s;
        const std::string text = RandomScript(random);
        s.Load(text);
        s->Start();
        for (int f = 0; f < 40 && !s->IsFinished(); ++f)
            s->Advance(frame(random));
        s->Advance(4000000000u);
        EXPECT_LE(s->EventCount(), Script::MaxEvents) << text;
        EXPECT_GE(s->PendingSyncs(), 0) << text;
    }
}

// A failed load is never played by the program, but tools and live reload
// may play one: the records of lines whose slot could not be read are
// counted and inert, so that nothing writes outside the blocks.
TEST(ScriptRobustness, AFailedLoadPlaysHarmlessly)
{
    const char* const lines[] = {
        "# Set scene.5..64",                           // "Invalid parameter": scene 5, slot -1?
        "=0 Set scene.-7.bogus.3 1",                   // unknown type, scene out of range
        "=0 Trig scene.99.xyz.1",                      // unknown type, scene 99
        "=0 Fade scene.99.lng.0 from 0 to 1 time =10", // not a double, scene 99
        "=0 Fade scene.-1.x.0 from 0 to 1 time =10",
    };
    for (const char* line : lines) {
        ScriptUnderTest s;
        EXPECT_FALSE(s.Load(std::string("=0 Set scene.1.RUN\n") + line + "\n")) << line;
        ASSERT_EQ(s->EventCount(), 2) << line; // counted against the limit all the same
        EXPECT_EQ(s->Event(1).kind, EventDone) << line;
        s->Start();
        s->Advance(16);
        s->Advance(100);
        EXPECT_EQ(s.Block(1).flag[0], 1) << line; // the good line still plays
    }
}

} // namespace
