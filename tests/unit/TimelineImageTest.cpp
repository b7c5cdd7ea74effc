// demo --timeline-image: small scripts at 120 beats a minute drawn to PNG and
// read back; every mark is looked for at the column the layout's scale gives
// for its time, and the command line that asks for the picture.
#include "scripttools/TimelineImage.h"
#include "app/Options.h"
#include "platform/PlatformPng.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using namespace TimelineLayout;

// LoadMusic tone.wav 120 4: a beat is 500 ms, a bar 2000 ms, a column 62.5 ms.
constexpr double MsPerBar = 2000.0;

int Column(double ms)
{
    return static_cast<int>(std::floor(PlotLeft + ms * PixelsPerBar / MsPerBar));
}

// Playback moves in frames of FrameMs: what happens at ms shows in a frame
// up to one frame away (the pattern clock counts the frame it starts in).
::testing::AssertionResult WithinAFrame(int x, double ms)
{
    const int low = Column(ms - FrameMs), high = Column(ms + FrameMs);
    if (x >= low && x <= high)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "column " << x << " is not within a frame of " << ms
                                         << " ms (columns " << low << " to " << high << ")";
}

bool Same(Colour a, Colour b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

int Brightness(Colour c) { return c.r + c.g + c.b; }

std::string Folder(const std::string& name)
{
    const std::string folder = ::testing::TempDir() + name + "/";
    mkdir(folder.c_str(), 0777);
    return folder;
}

void WriteText(const std::string& path, const std::string& text)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
}

void Put16(std::string& bytes, unsigned value)
{
    bytes += static_cast<char>(value & 0xff);
    bytes += static_cast<char>((value >> 8) & 0xff);
}

void Put32(std::string& bytes, unsigned value)
{
    Put16(bytes, value & 0xffff);
    Put16(bytes, value >> 16);
}

// 16 s of mono 8 kHz sound: silent but for a 250 Hz sine at half of full
// scale from 4000 to 8000 ms.
void WriteTone(const std::string& path)
{
    constexpr unsigned Rate = 8000, Seconds = 16;
    std::string samples;
    for (unsigned i = 0; i < Rate * Seconds; ++i) {
        const double ms = i * 1000.0 / Rate;
        const double value = ms >= 4000 && ms < 8000
                                 ? 16384.0 * std::sin(2 * 3.14159265358979 * 250 * ms / 1000)
                                 : 0;
        Put16(samples, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(value))));
    }
    std::string wav = "RIFF";
    Put32(wav, 36 + static_cast<unsigned>(samples.size()));
    wav += "WAVEfmt ";
    Put32(wav, 16);
    Put16(wav, 1); // PCM
    Put16(wav, 1); // mono
    Put32(wav, Rate);
    Put32(wav, Rate * 2);
    Put16(wav, 2);
    Put16(wav, 16);
    wav += "data";
    Put32(wav, static_cast<unsigned>(samples.size()));
    WriteText(path, wav + samples);
}

struct Picture {
    PngImage png;
    bool written = false;

    // y counts from the top; the reader hands rows bottom first.
    Colour At(int x, int y) const
    {
        const size_t i = (static_cast<size_t>(png.height - 1 - y) * png.width + x) * png.channels;
        return {png.pixels[i], png.pixels[i + 1], png.pixels[i + 2]};
    }
    // The runs of columns [first, last] in row y whose pixel is exactly c.
    std::vector<std::pair<int, int>> Runs(int y, Colour c) const
    {
        std::vector<std::pair<int, int>> runs;
        for (int x = 0; x < png.width; ++x) {
            if (!Same(At(x, y), c))
                continue;
            if (!runs.empty() && runs.back().second == x - 1)
                runs.back().second = x;
            else
                runs.push_back({x, x});
        }
        return runs;
    }
    // Where a bright line crosses column x between rows top and bottom:
    // the mean of the rows at least 80% as bright as the brightest.
    double LineRow(int x, int top, int bottom) const
    {
        int brightest = 0;
        for (int y = top; y <= bottom; ++y)
            brightest = std::max(brightest, Brightness(At(x, y)));
        double sum = 0.0;
        int count = 0;
        for (int y = top; y <= bottom; ++y)
            if (Brightness(At(x, y)) * 5 >= brightest * 4) {
                sum += y;
                ++count;
            }
        return count ? sum / count : -1.0;
    }
};

struct Render {
    int status = -1;
    std::string err;
    Picture picture;
};

// Draws script text (with _MUSIC_DIR set to folder) to folder/name.png.
Render Draw(const std::string& folder, const std::string& name, const std::string& text)
{
    const std::string scriptPath = folder + name + ".txt";
    const std::string imagePath = folder + name + ".png";
    WriteText(scriptPath, "Define _MUSIC_DIR=" + folder + "\n" + text);
    std::remove(imagePath.c_str());
    Render render;
    std::FILE* err = std::tmpfile();
    render.status = RunTimelineImage(imagePath, scriptPath, err);
    std::rewind(err);
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, err)) > 0)
        render.err.append(buffer, n);
    std::fclose(err);
    render.picture.written = PlatformReadPng(imagePath.c_str(), render.picture.png);
    return render;
}

int LaneTop(int lane) { return SceneLanesTop + lane * LaneHeight; }

// Lanes: scene 1 (runs), scene 2 (a fade in 0..1 and a Trig), scene 3 (a
// fade that widens its lane to -1..3). Pattern 0 hits every beat from bar 8
// to a quarter beat past bar 10.
const char* const Fixture = "LoadMusic tone.wav 120 4\n"
                            "DefinePattern 0 x...x...x...x...\n"
                            "#2 Set scene.1.RUN\n"
                            "#6 Set scene.1.STOP\n"
                            "#9 Set scene.1.RUN\n"
                            "#3 Fade scene.2.dbl.0 from 0.25 to 1 time #2\n"
                            "#4.2 Trig scene.2.bool.3\n"
                            "#8 UsePattern 0\n"
                            "=20250 DisablePattern\n"
                            "=20000 Fade scene.3.dbl.4 from -1 to 3 time =6000\n"
                            "End #16\n";

class TimelineImage : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const std::string folder = Folder("timeline");
        WriteTone(folder + "tone.wav");
        render = new Render(Draw(folder, "fixture", Fixture));
    }
    static void TearDownTestSuite()
    {
        delete render;
        render = nullptr;
    }
    void SetUp() override
    {
        ASSERT_EQ(render->status, 0) << render->err;
        ASSERT_TRUE(render->picture.written);
    }
    const Picture& Pic() const { return render->picture; }

    static Render* render;
};

Render* TimelineImage::render = nullptr;

TEST_F(TimelineImage, HasALaneForEachSceneTheEventsName)
{
    // Scenes 1, 2 and 3; the pattern lines name no scene.
    EXPECT_EQ(Pic().png.height, SceneLanesTop + 3 * LaneHeight + FooterHeight);
    EXPECT_GE(Pic().png.width, Column(32000) + 1);
}

TEST_F(TimelineImage, RunBarsFollowTheRunFlagAsPlayed)
{
    const auto runs = Pic().Runs(LaneTop(0) + RunTop + 2, LaneColours[1]);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_TRUE(WithinAFrame(runs[0].first, 4000));
    EXPECT_TRUE(WithinAFrame(runs[0].second + 1, 12000));
    EXPECT_TRUE(WithinAFrame(runs[1].first, 18000));
    EXPECT_EQ(runs[1].second + 1, Column(32000)); // the end of the timeline
    // Scenes that never run show no bar.
    EXPECT_TRUE(Pic().Runs(LaneTop(1) + RunTop + 2, LaneColours[2]).empty());
}

TEST_F(TimelineImage, FadesAreRampsScaledToTheirLane)
{
    struct Ramp {
        int lane;
        double startMs, endMs, from, to;
        double low, high; // the lane's range
    };
    const Ramp ramps[] = {
        {1, 6000, 10000, 0.25, 1.0, 0.0, 1.0},
        {2, 20000, 26000, -1.0, 3.0, -1.0, 3.0},
    };
    for (const Ramp& ramp : ramps) {
        const int top = LaneTop(ramp.lane);
        const auto y = [&](double value) {
            return top + RampBottom -
                   (value - ramp.low) / (ramp.high - ramp.low) * (RampBottom - RampTop);
        };
        const int first = Column(ramp.startMs) + 1, last = Column(ramp.endMs) - 2;
        EXPECT_NEAR(Pic().LineRow(first, top + 2, top + RampBottom + 2), y(ramp.from), 1.5)
            << "lane " << ramp.lane << " at the fade's start";
        EXPECT_NEAR(Pic().LineRow(last, top + 2, top + RampBottom + 2), y(ramp.to), 1.5)
            << "lane " << ramp.lane << " at the fade's end";
        // Halfway it is halfway.
        const int middle = Column((ramp.startMs + ramp.endMs) / 2);
        EXPECT_NEAR(Pic().LineRow(middle, top + 2, top + RampBottom + 2),
                    y((ramp.from + ramp.to) / 2), 1.5)
            << "lane " << ramp.lane << " halfway";
    }
}

TEST_F(TimelineImage, TrigIsATickAtItsTime)
{
    const auto ticks = Pic().Runs(LaneTop(1) + MarkTop + 3, TrigColour);
    ASSERT_EQ(ticks.size(), 1u);
    EXPECT_TRUE(WithinAFrame(ticks[0].first, 9000)); // #4.2
}

TEST_F(TimelineImage, SyncTicksSitOnThePatternsHits)
{
    // A hit on every beat from 16000 ms; the pattern stops at 20250 ms.
    const auto ticks = Pic().Runs(SyncLaneTop + SyncTickTop + 4, SyncColour);
    ASSERT_EQ(ticks.size(), 9u);
    for (int k = 0; k < 9; ++k)
        EXPECT_TRUE(WithinAFrame(ticks[k].first, 16000 + 500 * k)) << "hit " << k;
}

TEST_F(TimelineImage, BarLinesStandAtEveryBar)
{
    // Lane 0's value area holds nothing but the grid.
    const int y = LaneTop(0) + RampTop + 10;
    std::vector<int> lines;
    for (int x = PlotLeft; x < Column(32000); ++x)
        if (!Same(Pic().At(x, y), Background))
            lines.push_back(x);
    ASSERT_EQ(lines.size(), 16u);
    for (int bar = 0; bar < 16; ++bar) {
        EXPECT_EQ(lines[bar], Column(bar * MsPerBar)) << "bar " << bar;
        EXPECT_TRUE(Same(Pic().At(lines[bar], y), bar % 4 ? GridColour : MajorGridColour))
            << "bar " << bar;
    }
}

TEST_F(TimelineImage, WaveformFollowsTheMusic)
{
    const int middle = WaveTop + WaveHeight / 2;
    const double half = WaveHeight / 2.0 - 4.0;
    // The first and last columns with sound above the middle line.
    int first = -1, last = -1;
    for (int x = PlotLeft; x < Column(32000); ++x)
        if (!Same(Pic().At(x, middle - 6), Background) &&
            !Same(Pic().At(x, middle - 6), GridColour) &&
            !Same(Pic().At(x, middle - 6), MajorGridColour)) {
            if (first < 0)
                first = x;
            last = x;
        }
    EXPECT_NEAR(first, Column(4000), 1);
    EXPECT_NEAR(last + 1, Column(8000), 1);
    // The sine peaks at half of full scale.
    const int loud = Column(6000) + 3;
    int top = middle;
    while (top > WaveTop && !Same(Pic().At(loud, top - 1), Background))
        --top;
    EXPECT_NEAR(top, middle - 0.5 * half, 2);
    // Silence is the middle line alone.
    EXPECT_FALSE(Same(Pic().At(Column(2000) + 3, middle), Background));
    EXPECT_TRUE(Same(Pic().At(Column(2000) + 3, middle - 2), Background));
}

TEST(TimelineImageSections, CountTheMusicsOwnBars)
{
    struct Case {
        const char* name;
        const char* tempo; // the tempo lines of the file beside the music
        double barMs;      // the bar its sections are counted in
    };
    const Case cases[] = {
        {"perbar", "ms_per_bar 4000\n", 4000},
        {"bpm", "bpm 60\nbeats_per_bar 4\n", 4000},
        {"scripts", "", MsPerBar}, // no tempo: the script's bars
    };
    for (const Case& c : cases) {
        // The sections are read beside the music whether or not it plays.
        const std::string folder = Folder(std::string("timeline_sections_") + c.name);
        WriteText(folder + "song.txt", std::string("# sections\n") + c.tempo +
                                           "section calm bar 0\nsection loud bar 1\n"
                                           "section after bar 2\n");
        const Render r = Draw(folder, "sections", "LoadMusic song.ogg 120 4\nEnd #16\n");
        ASSERT_EQ(r.status, 0) << r.err;
        const Picture& pic = r.picture;
        const int y = SectionTop + 2; // above the names
        EXPECT_TRUE(Same(pic.At(Column(c.barMs / 2), y), SectionColours[0])) << c.name;
        EXPECT_TRUE(Same(pic.At(Column(c.barMs * 1.5), y), SectionColours[1])) << c.name;
        EXPECT_TRUE(Same(pic.At(Column(c.barMs * 2.5), y), SectionColours[0])) << c.name;
        // The last section lasts to the end.
        EXPECT_TRUE(Same(pic.At(Column(32000) - 1, y), SectionColours[0])) << c.name;
        for (double boundary : {c.barMs, 2 * c.barMs}) {
            int x = Column(boundary) - 3;
            const Colour before = pic.At(x, y);
            while (x < Column(boundary) + 3 && Same(pic.At(x, y), before))
                ++x;
            EXPECT_NEAR(x, Column(boundary), 1) << c.name << " at " << boundary << " ms";
        }
    }
}

TEST(TimelineImageRuns, FollowPlaybackNotTheEventList)
{
    struct Case {
        const char* name;
        const char* script;
        int scene;
        // On and off in ms; off equal to on: one frame, drawn one column wide.
        std::vector<std::pair<double, double>> runs;
    };
    const Case cases[] = {
        // Events before a Goto act in its first frame.
        {"goto",
         "LoadMusic tone.wav 120 4\nGoto #4\n#0 Set scene.0.RUN\nEnd #16\n",
         0,
         {{8000, 32000}}},
        // A Trig on bool.0 runs the scene for one frame: one column.
        {"trig", "LoadMusic tone.wav 120 4\n#3 Trig scene.4.bool.0\nEnd #16\n", 4, {{6000, 6000}}},
        // Two lines acting in one frame (2016 ms): the later one wins.
        {"sameframe",
         "LoadMusic tone.wav 120 4\n=2010 Set scene.2.RUN\n=2005 Set scene.2.STOP\n"
         "#5 Set scene.2.RUN\nEnd #16\n",
         2,
         {{10000, 32000}}},
    };
    const std::string folder = Folder("timeline_runs");
    for (const Case& c : cases) {
        const Render r = Draw(folder, c.name, c.script);
        ASSERT_EQ(r.status, 0) << c.name << ": " << r.err;
        ASSERT_TRUE(r.picture.written) << c.name;
        const auto runs = r.picture.Runs(LaneTop(0) + RunTop + 2, LaneColours[c.scene]);
        ASSERT_EQ(runs.size(), c.runs.size()) << c.name;
        for (size_t i = 0; i < runs.size(); ++i) {
            const double on = c.runs[i].first, off = c.runs[i].second;
            EXPECT_TRUE(WithinAFrame(runs[i].first, on)) << c.name;
            if (off == on)
                EXPECT_EQ(runs[i].second, runs[i].first) << c.name;
            else if (off == 32000)
                EXPECT_EQ(runs[i].second + 1, Column(off)) << c.name;
            else
                EXPECT_TRUE(WithinAFrame(runs[i].second + 1, off)) << c.name;
        }
    }
}

TEST(TimelineImageMusic, MissingOrUndecodableMusicIsAFlatLine)
{
    const std::string folder = Folder("timeline_music");
    WriteText(folder + "noise.wav", "not a sound file at all");
    const char* const scripts[] = {
        "#1 Set scene.0.RUN\nEnd #16\n",                              // no LoadMusic
        "LoadMusic missing.ogg 120 4\n#1 Set scene.0.RUN\nEnd #16\n", // no file
        "LoadMusic noise.wav 120 4\n#1 Set scene.0.RUN\nEnd #16\n",   // not sound
    };
    int n = 0;
    for (const char* script : scripts) {
        const Render r = Draw(folder, "flat" + std::to_string(n++), script);
        EXPECT_EQ(r.status, 0) << script << r.err;
        ASSERT_TRUE(r.picture.written) << script;
        const int middle = WaveTop + WaveHeight / 2;
        const int x = PlotLeft + static_cast<int>(PixelsPerBar * 8) + 3; // clear of the grid
        EXPECT_FALSE(Same(r.picture.At(x, middle), Background)) << script;
        EXPECT_TRUE(Same(r.picture.At(x, middle - 2), Background)) << script;
        EXPECT_TRUE(Same(r.picture.At(x, middle + 2), Background)) << script;
    }
}

bool Exists(const std::string& path)
{
    struct stat status;
    return stat(path.c_str(), &status) == 0;
}

TEST(TimelineImageFailures, WriteNoPictureAndReturnOne)
{
    const std::string folder = Folder("timeline_fail");
    const Render bad = Draw(folder, "bad", "=0 Sett scene.0.lng.0 1\n");
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.err, folder + "bad.txt:2: Syntax error\n    =0 Sett scene.0.lng.0 1\n");
    EXPECT_FALSE(Exists(folder + "bad.png"));

    WriteText(folder + "good.txt", "#1 Set scene.0.RUN\nEnd #4\n");
    struct Case {
        std::string script, image, message;
    };
    const Case cases[] = {
        {folder + "missing.txt", folder + "missing.png", folder + "missing.txt:0: Cannot open"},
        {folder + "good.txt", folder + "no/such/folder/t.png",
         folder + "no/such/folder/t.png: Cannot write the timeline picture (No such file"},
        {folder + "good.txt", folder, folder + ": Cannot write the timeline picture ("},
    };
    for (const Case& c : cases) {
        std::FILE* err = std::tmpfile();
        EXPECT_EQ(RunTimelineImage(c.image, c.script, err), 1) << c.image;
        std::rewind(err);
        char line[512] = {};
        ASSERT_NE(std::fgets(line, sizeof line, err), nullptr) << c.image;
        EXPECT_EQ(std::string(line).rfind(c.message, 0), 0u) << line;
        EXPECT_EQ(std::fgets(line, sizeof line, err), nullptr) << "one line only: " << line;
        std::fclose(err);
    }
    EXPECT_FALSE(Exists(folder + "missing.png"));
}

Options ParseArgs(std::vector<std::string> args)
{
    args.insert(args.begin(), "demo");
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    return ParseOptions(static_cast<int>(argv.size()), argv.data());
}

TEST(TimelineImageOption, TakesAPictureAndAnOptionalScript)
{
    struct Case {
        std::vector<std::string> args;
        std::string image, script; // empty image: the line is refused
    };
    const Case cases[] = {
        {{"--timeline-image", "t.png"}, "t.png", "data/script.txt"},
        {{"--timeline-image", "t.png", "mine.txt"}, "t.png", "mine.txt"},
        {{"--timeline-image", "t.png", "--batch"}, "t.png", "data/script.txt"},
        {{"--timeline-image"}, "", ""},
        {{"--timeline-image", "--batch"}, "", ""},
        {{"--timeline-image", "t.png", "--check"}, "", ""},
        {{"--trace", "s.txt", "--timeline-image", "t.png"}, "", ""},
        {{"--capture", "v.mp4", "--timeline-image", "t.png"}, "", ""},
    };
    for (const Case& c : cases) {
        const Options options = ParseArgs(c.args);
        const std::string line = ::testing::PrintToString(c.args);
        if (c.image.empty()) {
            EXPECT_NE(options.error, "") << line;
            continue;
        }
        EXPECT_EQ(options.error, "") << line;
        EXPECT_EQ(options.timelineImage, c.image) << line;
        EXPECT_EQ(options.scriptPath, c.script) << line;
    }
}

TEST(TimelineImageLimits, AnEndHoursAwayStaysADrawablePicture)
{
    const Render r = Draw(Folder("timeline_long"), "long", "#1 Set scene.0.RUN\nEnd =4000000000\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_TRUE(r.picture.written);
    EXPECT_LE(r.picture.png.width, PlotLeft + MaxPlotWidth + RightMargin);
    // The run reaches the picture's end: the first hour, drawn in full width.
    const auto runs = r.picture.Runs(LaneTop(0) + RunTop + 2, LaneColours[0]);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_NEAR(runs[0].second + 1, PlotLeft + MaxPlotWidth, 1);
}

} // namespace
