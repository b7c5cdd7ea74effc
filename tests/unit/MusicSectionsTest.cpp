// The music's sections file: where it is, what it names, and why none show.
#include "scripttools/MusicSections.h"
#include "TimelineFiles.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>

namespace {

// "name from-to | ..."
std::string Show(const std::vector<MusicSection>& sections)
{
    std::string text;
    for (const MusicSection& s : sections) {
        // %g writes whole milliseconds without decimals, 4000 and not 4000.000, which keeps the
        // expected strings short. It holds six significant digits, enough for times up to 32000.
        char span[64];
        std::snprintf(span, sizeof span, " %g-%g", s.fromMs, s.toMs);
        text += (text.empty() ? "" : " | ") + s.name + span;
    }
    return text;
}

// Only what follows the last dot of the file name is replaced, so song.old.ogg keeps its ".old"; a
// name without an extension gets .txt appended.
TEST(MusicSections, TheFileBesideTheMusic)
{
    const std::pair<const char*, const char*> cases[] = {
        {"data/music/song.ogg", "data/music/song.txt"},
        {"song.ogg", "song.txt"},
        {"song", "song.txt"},
        {"music.v2/song", "music.v2/song.txt"}, // a dot in a folder is no extension
        {"music.v2/song.old.ogg", "music.v2/song.old.txt"},
    };
    for (const auto& [music, sections] : cases)
        EXPECT_EQ(MusicSectionsPath(music), sections) << music;
}

// The timeline ends at 32000 ms; the script's bar is 2000 ms.
TEST(MusicSections, CountTheMusicsOwnBars)
{
    struct Case {
        const char* text;
        const char* sections;
    };
    // Appended to each tempo text, so only the bar length differs between cases. A section ends
    // where the next begins, and the last one runs to the timeline's end at 32000.
    const char* const three = "section calm bar 0\nsection loud bar 1\nsection after bar 2\n";
    // With bpm and beats_per_bar a bar lasts 60000 / bpm * beats: 60 and 4 give 4000 ms, as do 30
    // and 2 in the last case, where an ms_per_bar of 0 counts as not given.
    const Case cases[] = {
        {"ms_per_bar 4000\n", "calm 0-4000 | loud 4000-8000 | after 8000-32000"},
        {"bpm 60\nbeats_per_bar 4\n", "calm 0-4000 | loud 4000-8000 | after 8000-32000"},
        {"# no tempo: the script's bars\n", "calm 0-2000 | loud 2000-4000 | after 4000-32000"},
        {"bpm 120\nbeats_per_bar 4\nms_per_bar 3000\n",
         "calm 0-3000 | loud 3000-6000 | after 6000-32000"},             // ms_per_bar wins
        {"bpm 60\n", "calm 0-2000 | loud 2000-4000 | after 4000-32000"}, // half a tempo is none
        {"ms_per_bar 0\nbpm 30\nbeats_per_bar 2\n",
         "calm 0-4000 | loud 4000-8000 | after 8000-32000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Show(ParseMusicSections(std::string(c.text) + three, 2000, 32000)), c.sections)
            << c.text;
}

TEST(MusicSections, OrderedCutAndSkipped)
{
    struct Case {
        const char* text;
        const char* sections;
    };
    const Case cases[] = {
        {"section b bar 2\nsection a bar 0\n", "a 0-4000 | b 4000-32000"}, // by bar, not by line
        {"section a bar 1\nsection b bar 1\n", "b 2000-32000"},            // a has no length
        {"section a bar 0\nsection z bar 99\n", "a 0-32000"},              // cut at the end
        {"section z bar 16\n", ""},                                        // at the end
        {"section\nsection x\nsection y bar\nsection y beat 2\nsection neg bar -1\nhello\n"
         "section ok bar 1.5\n",
         "ok 3000-32000"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Show(ParseMusicSections(c.text, 2000, 32000)), c.sections) << c.text;
}

// Tells apart the ways of having no sections: no music named, a sections file that cannot be read,
// and one that is read but names none. When there are sections the note stays empty.
TEST(MusicSections, ANoteSaysWhyThereAreNone)
{
    const std::string folder = TimelineFolder("music_sections");
    WriteTimelineFile(folder + "empty.txt", "# nothing yet\n");
    WriteTimelineFile(folder + "song.txt", "section a bar 0\nsection b bar 8\n");
    struct Case {
        std::string music, sections, note;
    };
    // The test writes none of these .ogg files: the music's name serves only to find the .txt
    // beside it. In the last case bar 8 of 2000 ms puts the boundary at 16000.
    const Case cases[] = {
        {"", "", "no sections: no music"},
        {folder + "none.ogg", "", "no sections: " + folder + "none.txt cannot be read"},
        {folder + "empty.ogg", "", "no sections in " + folder + "empty.txt"},
        {folder + "song.ogg", "a 0-16000 | b 16000-32000", ""},
    };
    for (const Case& c : cases) {
        const MusicSections got = ReadMusicSections(c.music, 2000, 32000);
        EXPECT_EQ(Show(got.list), c.sections) << c.music;
        EXPECT_EQ(got.note, c.note) << c.music;
    }
}

} // namespace
