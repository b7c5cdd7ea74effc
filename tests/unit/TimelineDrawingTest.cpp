// A few pixels of the timeline picture. A mark is found by drawing the
// picture with it and without it: the pixels that change must lie at the
// columns the scale gives for its time. The models are built by hand at 120
// beats a minute (a bar is 2000 ms, 32 pixels), 16 bars long.
#include "scripttools/TimelineDrawing.h"
#include "decoding/PlatformPng.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

struct Picture {
    PngImage png;

    // The colour at x, y (from the top; the reader hands rows bottom first).
    std::uint32_t At(int x, int y) const
    {
        const size_t i = (static_cast<size_t>(png.height - 1 - y) * png.width + x) * png.channels;
        return png.pixels[i] << 16 | png.pixels[i + 1] << 8 | png.pixels[i + 2];
    }
    int Brightness(int x, int y) const
    {
        const std::uint32_t c = At(x, y);
        return static_cast<int>((c >> 16) + (c >> 8 & 0xff) + (c & 0xff));
    }
};

Picture Drawn(const TimelinePicture& picture)
{
    const std::vector<unsigned char> bytes = DrawTimelinePng(picture);
    Picture drawn;
    EXPECT_TRUE(PlatformReadPngMemory(bytes.data(), bytes.size(), drawn.png)) << drawn.png.error;
    return drawn;
}

// The pixels of b that differ from a (same size).
struct Changes {
    std::map<int, std::vector<int>> rowsByColumn;
    std::set<int> rows;

    bool Empty() const { return rowsByColumn.empty(); }
    int First() const { return rowsByColumn.begin()->first; }
    int Last() const { return rowsByColumn.rbegin()->first; }
    int Columns() const { return static_cast<int>(rowsByColumn.size()); }
};

Changes Changed(const Picture& a, const Picture& b)
{
    Changes changes;
    EXPECT_EQ(a.png.width, b.png.width);
    EXPECT_EQ(a.png.height, b.png.height);
    if (a.png.width != b.png.width || a.png.height != b.png.height)
        return changes;
    for (int x = 0; x < a.png.width; ++x)
        for (int y = 0; y < a.png.height; ++y)
            if (a.At(x, y) != b.At(x, y)) {
                changes.rowsByColumn[x].push_back(y);
                changes.rows.insert(y);
            }
    return changes;
}

constexpr unsigned EndMs = 32000;

TimelinePicture Base(int lanes = 1)
{
    TimelinePicture picture;
    picture.scriptPath = "timeline.txt";
    picture.timeline.msPerBar = 2000;
    picture.timeline.msPerBeat = 500;
    picture.timeline.endMs = EndMs;
    for (int i = 0; i < lanes; ++i) {
        picture.timeline.lanes.emplace_back();
        picture.timeline.lanes.back().scene = i + 1;
    }
    return picture;
}

int Column(double ms) { return TimelinePictureScale(2000, EndMs).Column(ms); }

TEST(TimelineDrawing, MarksLandWhereTheScaleSays)
{
    using Change = std::function<void(TimelineModel&)>;
    struct Case {
        const char* what;
        Change change;
        int first, last; // the columns that change; last -1: a label runs on right of it
    };
    const auto run = [](unsigned from, unsigned to) {
        return [=](TimelineModel& t) { t.lanes[0].runs.push_back({from, to}); };
    };
    const Case cases[] = {
        {"run", run(4000, 12000), Column(4000), Column(12000) - 1},
        {"run to the end", run(18000, EndMs), Column(18000), Column(EndMs) - 1},
        {"run of one frame: a column", run(6000, 6016), Column(6000), Column(6000)},
        {"trig",
         [](TimelineModel& t) {
             t.lanes[0].trigs.push_back({9000, {ValueBool, 3}});
         },
         Column(9000), Column(9000) + 1},
        {"sync", [](TimelineModel& t) { t.syncs.push_back(16048); }, Column(16048), Column(16048)},
        {"pattern band",
         [](TimelineModel& t) {
             t.patterns.push_back({16000, 20250, 0});
         },
         Column(16000), Column(20250) - 1},
        {"mark",
         [](TimelineModel& t) {
             t.lanes[0].marks.push_back({9000, {ValueLng, 2}, 5});
         },
         Column(9000), -1},
    };
    const Picture base = Drawn(Base());
    for (const Case& c : cases) {
        TimelinePicture picture = Base();
        c.change(picture.timeline);
        const Changes changes = Changed(base, Drawn(picture));
        ASSERT_FALSE(changes.Empty()) << c.what;
        EXPECT_EQ(changes.First(), c.first) << c.what;
        if (c.last < 0) {
            EXPECT_GT(changes.Last(), c.first + 4) << c.what;
            continue;
        }
        EXPECT_EQ(changes.Last(), c.last) << c.what;
        EXPECT_EQ(changes.Columns(), c.last - c.first + 1) << c.what << ": no gaps";
    }
}

TEST(TimelineDrawing, LanesStackDownInTheirOrder)
{
    std::vector<Picture> pictures;
    for (int lanes = 1; lanes <= 3; ++lanes)
        pictures.push_back(Drawn(Base(lanes)));
    const int laneHeight = pictures[1].png.height - pictures[0].png.height;
    EXPECT_GT(laneHeight, 0);
    EXPECT_EQ(pictures[2].png.height - pictures[1].png.height, laneHeight);
    for (const Picture& picture : pictures) {
        EXPECT_EQ(picture.png.width, TimelinePictureScale(2000, EndMs).PictureWidth());
        EXPECT_GE(picture.png.width, Column(EndMs) + 1);
    }
    // The same run in each lane lands a lane lower each time.
    int firstRow = -1;
    for (int lane = 0; lane < 3; ++lane) {
        TimelinePicture picture = Base(3);
        picture.timeline.lanes[lane].runs.push_back({4000, 12000});
        const Changes changes = Changed(pictures[2], Drawn(picture));
        ASSERT_FALSE(changes.Empty()) << "lane " << lane;
        if (lane == 0)
            firstRow = *changes.rows.begin();
        EXPECT_EQ(*changes.rows.begin(), firstRow + lane * laneHeight) << "lane " << lane;
        EXPECT_LT(*changes.rows.rbegin(), firstRow + lane * laneHeight + laneHeight)
            << "lane " << lane;
    }
}

TEST(TimelineDrawing, AnHourFillsTheWidestPicture)
{
    TimelinePicture picture = Base();
    picture.timeline.endMs = TimelineMaxMs;
    picture.timeline.cut = true;
    const Picture without = Drawn(picture);
    picture.timeline.lanes[0].runs.push_back({1000, TimelineMaxMs});
    const Picture with = Drawn(picture);
    EXPECT_EQ(with.png.width, TimelinePictureMaxWidth);
    const TimelineScale scale = TimelinePictureScale(picture.timeline);
    const Changes changes = Changed(without, with);
    ASSERT_FALSE(changes.Empty());
    EXPECT_EQ(changes.First(), scale.Column(1000));
    EXPECT_EQ(changes.Last(), scale.plotLeft + scale.plotWidth - 1);
}

// Where a bright line crosses column x, among the rows that changed there:
// the mean of those at least 80% as bright as the brightest.
double LineRow(const Picture& picture, const Changes& changes, int x)
{
    const auto found = changes.rowsByColumn.find(x);
    if (found == changes.rowsByColumn.end())
        return -1.0;
    int brightest = 0;
    for (int y : found->second)
        brightest = std::max(brightest, picture.Brightness(x, y));
    double sum = 0.0;
    int count = 0;
    for (int y : found->second)
        if (picture.Brightness(x, y) * 5 >= brightest * 4) {
            sum += y;
            ++count;
        }
    return count ? sum / count : -1.0;
}

TEST(TimelineDrawing, FadesAreRampsScaledToTheirLane)
{
    // A fade over bars 4 to 12, measured a little inside its ends and halfway.
    constexpr unsigned From = 8000, To = 24000;
    const int columns[] = {Column(From) + 2, Column((From + To) / 2) + 3, Column(To) - 3};
    const auto draw = [&](double low, double high, double from, double to) {
        TimelinePicture picture = Base();
        TimelineLane& lane = picture.timeline.lanes[0];
        lane.low = low;
        lane.high = high;
        const Picture without = Drawn(picture);
        lane.values.push_back({0, true, From, To, from, to, To});
        const Picture with = Drawn(picture);
        const Changes changes = Changed(without, with);
        std::vector<double> rows;
        for (int x : columns)
            rows.push_back(LineRow(with, changes, x));
        return rows;
    };
    // The rows of 0 and of 1 in a lane of 0 to 1, from level fades.
    const double row0 = draw(0, 1, 0, 0)[1], row1 = draw(0, 1, 1, 1)[1];
    ASSERT_GT(row0, 0);
    ASSERT_GT(row1, 0);
    EXPECT_GT(row0 - row1, 20) << "higher values are drawn higher";

    struct Case {
        double low, high, from, to;
    };
    const Case cases[] = {
        {0, 1, 0.25, 1}, {0, 1, 1, 0}, {-1, 3, -1, 3}, {-1, 3, 0, 1}, {-1, 3, 3, 3},
    };
    const TimelineScale scale = TimelinePictureScale(2000, EndMs);
    for (const Case& c : cases) {
        const std::vector<double> rows = draw(c.low, c.high, c.from, c.to);
        for (size_t i = 0; i < rows.size(); ++i) {
            const double ms = scale.Ms(columns[i] + 0.5);
            const double value = c.from + (c.to - c.from) * (ms - From) / (To - From);
            const double share = (value - c.low) / (c.high - c.low);
            EXPECT_NEAR(rows[i], row0 + share * (row1 - row0), 1.0)
                << c.from << " to " << c.to << " in " << c.low << ".." << c.high << ", column "
                << columns[i];
        }
    }
}

TEST(TimelineDrawing, BarLinesStandAtEveryBar)
{
    // A bar line is a column unlike its two neighbours, which are alike, down
    // most of the picture.
    const Picture picture = Drawn(Base());
    std::map<int, std::map<std::uint32_t, int>> lineColours; // column: colour, rows
    for (int x = Column(0); x <= Column(EndMs); ++x) {
        std::map<std::uint32_t, int> colours;
        int rows = 0;
        for (int y = 0; y < picture.png.height; ++y) {
            const std::uint32_t c = picture.At(x, y);
            if (picture.At(x - 1, y) == picture.At(x + 1, y) && c != picture.At(x - 1, y)) {
                ++colours[c];
                ++rows;
            }
        }
        if (rows * 2 > picture.png.height)
            lineColours[x] = colours;
    }
    ASSERT_EQ(lineColours.size(), 17u);
    std::set<std::uint32_t> major, minor;
    int bar = 0;
    for (const auto& [x, colours] : lineColours) {
        EXPECT_EQ(x, Column(bar * 2000.0)) << "bar " << bar;
        const auto most = std::max_element(colours.begin(), colours.end(),
                                           [](auto a, auto b) { return a.second < b.second; });
        (bar % 4 ? minor : major).insert(most->first);
        ++bar;
    }
    // Numbered bars (every fourth) stand out from the rest.
    ASSERT_EQ(major.size(), 1u);
    ASSERT_EQ(minor.size(), 1u);
    EXPECT_NE(*major.begin(), *minor.begin());
}

TEST(TimelineDrawing, WaveformFollowsThePeaks)
{
    const int plotWidth = TimelinePictureScale(2000, EndMs).plotWidth;
    const int plotLeft = TimelinePictureScale(2000, EndMs).plotLeft;
    const auto draw = [&](float level) {
        TimelinePicture picture = Base();
        picture.musicPath = "music/tone.ogg";
        picture.wave.peaks.assign(plotWidth, WavePeak{});
        for (int c = 64; c < 128; ++c)
            picture.wave.peaks[c] = {-level, level, level * 0.7f};
        return Drawn(picture);
    };
    const Picture silent = draw(0), half = draw(0.5f), full = draw(1);
    // No peaks (music that could not be drawn) is the same flat line as silence.
    TimelinePicture none = Base();
    none.musicPath = "music/tone.ogg";
    EXPECT_TRUE(Changed(silent, Drawn(none)).Empty());

    const Changes halfChanges = Changed(silent, half), fullChanges = Changed(silent, full);
    ASSERT_FALSE(halfChanges.Empty());
    ASSERT_FALSE(fullChanges.Empty());
    EXPECT_EQ(halfChanges.First(), plotLeft + 64);
    EXPECT_EQ(halfChanges.Last(), plotLeft + 127);
    EXPECT_EQ(halfChanges.Columns(), 64);

    // Up and down from the same middle, twice as far at full scale.
    const int x = plotLeft + 100; // clear of the bar lines
    const std::vector<int>& h = halfChanges.rowsByColumn.at(x);
    const std::vector<int>& f = fullChanges.rowsByColumn.at(x);
    const int halfTop = h.front(), halfBottom = h.back(), fullTop = f.front(),
              fullBottom = f.back();
    EXPECT_NEAR(halfTop + halfBottom, fullTop + fullBottom, 2);
    EXPECT_NEAR((fullBottom - fullTop) / 2.0, halfBottom - halfTop, 2);
    // Silence is the middle line alone.
    int lineRows = 0;
    for (int y = fullTop; y <= fullBottom; ++y)
        lineRows += silent.At(x, y) != silent.At(x, fullTop - 1);
    EXPECT_EQ(lineRows, 1);
}

TEST(TimelineDrawing, SectionsAreBandsThatAlternate)
{
    const auto draw = [](std::vector<MusicSection> sections) {
        TimelinePicture picture = Base();
        picture.musicPath = "song.ogg";
        picture.sections.list = std::move(sections);
        return Drawn(picture);
    };
    const Picture one = draw({{"a", 0, EndMs}});
    const Picture two = draw({{"a", 0, 8000}, {"b", 8000, EndMs}});
    const Picture three = draw({{"a", 0, 8000}, {"b", 8000, 16000}, {"c", 16000, EndMs}});

    // The second band differs from the first all the way to the end.
    const Changes second = Changed(one, two);
    ASSERT_FALSE(second.Empty());
    EXPECT_EQ(second.First(), Column(8000));
    EXPECT_EQ(second.Last(), Column(EndMs) - 1);
    // So does a third from the second...
    const Changes third = Changed(two, three);
    ASSERT_FALSE(third.Empty());
    EXPECT_EQ(third.First(), Column(16000));
    EXPECT_EQ(third.Last(), Column(EndMs) - 1);
    // ...but not from the first: past its start and its name, they are alike.
    const Changes alike = Changed(one, three);
    ASSERT_FALSE(alike.Empty());
    EXPECT_EQ(alike.First(), Column(8000));
    EXPECT_LT(alike.Last(), Column(16000) + 20);
}

} // namespace
