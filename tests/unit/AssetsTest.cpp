// The generated material, read back by independent readers: libpng for the
// pictures, libavformat for the clips, a chunk walk for the model,
// libvorbisfile for the music.
#include "FolderFiles.h"
#include "decoding/PlatformPng.h"
#include "decoding/PlatformVideo.h"

#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Checks the generated pictures, clips, model and music by reading the files back and measuring
// them, without comparing them to stored copies. Pictures are judged by size, alpha and chosen
// pixels, and clips by length and by how many pixels are dark or lit. Walk gathers the model's
// chunks into a ChunkStats, which its test then checks. For music, Decode fills a DecodedTrack,
// ReadTempoFile supplies the section bars, and both are combined to measure energy at the beats.
// The paths are relative, so the tests have to run from the folder that holds data.
const std::string Data = "data/";

// One expected picture; alpha decides between four channels and three, and whether the
// transparency is counted.
struct PictureCase {
    const char* name;
    int width, height;
    bool alpha;
};

TEST(GeneratedPictures, SizesAndAlpha)
{
    const PictureCase cases[] = {
        {"load", 1024, 512, false}, {"particle", 64, 64, true},    {"particle2", 128, 128, true},
        {"road", 256, 256, false},  {"carlights", 512, 512, true}, {"clouds", 256, 256, false},
        {"eye", 512, 512, false},   {"pupil", 64, 64, true},       {"tv", 512, 512, true},
        {"noise", 256, 256, false}, {"metal", 256, 256, false},    {"text_0", 512, 128, true},
        {"text_1", 512, 128, true}, {"text_2", 512, 128, true},    {"text_greets", 512, 128, true},
        {"text_3", 512, 128, true}, {"text_orlan", 512, 64, true}, {"doll1", 128, 256, true},
        {"doll2", 128, 256, true},  {"doll3", 128, 256, true},     {"doll4", 128, 256, true},
    };
    for (const PictureCase& c : cases) {
        const std::string path = Data + "png/" + c.name + ".png";
        PngImage image;
        // A missing picture ends the test here, since nothing after it could be measured.
        ASSERT_TRUE(PlatformReadPng(path.c_str(), image)) << path << " (run tools/setup.sh)";
        EXPECT_EQ(image.width, c.width) << path;
        EXPECT_EQ(image.height, c.height) << path;
        EXPECT_EQ(image.channels, c.alpha ? 4 : 3) << path;
        if (!c.alpha)
            continue;
        // Having an alpha channel is not enough: the picture must hold both fully transparent
        // pixels and nearly opaque ones. Values from 1 to 200, such as soft edges, count as
        // neither.
        int transparent = 0, opaque = 0;
        // Starts at 3 and steps by 4, which visits the alpha byte of each RGBA pixel.
        for (size_t i = 3; i < image.pixels.size(); i += 4) {
            transparent += image.pixels[i] == 0;
            opaque += image.pixels[i] > 200;
        }
        EXPECT_GT(transparent, 0) << path;
        EXPECT_GT(opaque, 0) << path;
    }
}

// Pixel of a full-screen picture at screen position (x, y) of 640 by 480, y up.
const std::uint8_t* ScreenPixel(const PngImage& image, double x, double y)
{
    // The picture is stretched over the screen, so each axis has its own scale. In a 512 by 512
    // picture, (286, 252) becomes column 228 and row 268. x must stay below 640 and y below 480,
    // and the pointer returned is good as long as the image keeps its pixels.
    const int px = static_cast<int>(x * image.width / 640.0);
    const int py = static_cast<int>(y * image.height / 480.0); // rows are bottom first
    return &image.pixels[(static_cast<size_t>(py) * image.width + px) * image.channels];
}

TEST(GeneratedPictures, FullScreenLayersLineUpOnTheScreen)
{
    PngImage eye, tv, pupil;
    ASSERT_TRUE(PlatformReadPng((Data + "png/eye.png").c_str(), eye));
    ASSERT_TRUE(PlatformReadPng((Data + "png/tv.png").c_str(), tv));
    ASSERT_TRUE(PlatformReadPng((Data + "png/pupil.png").c_str(), pupil));
    // The iris is centred where the pupil quad sits: dark in the middle,
    // coloured a pupil's width away, round on the 4:3 screen.
    const std::uint8_t* centre = ScreenPixel(eye, 286, 252);
    // The sum of the three channels runs from 0 to 765, so below 60 is close to black.
    EXPECT_LT(centre[0] + centre[1] + centre[2], 60);
    // The same 45 screen units are 36 columns but 48 rows of the square picture. An iris drawn
    // round in the file would look stretched on screen, so the distances are measured in screen
    // units.
    for (const auto& offset : {std::pair<int, int>{45, 0}, {-45, 0}, {0, 45}, {0, -45}}) {
        const std::uint8_t* iris = ScreenPixel(eye, 286 + offset.first, 252 + offset.second);
        EXPECT_GT(iris[0] + iris[1] + iris[2], 100) << offset.first << "," << offset.second;
    }
    // The TV's screen is transparent, its frame opaque.
    EXPECT_EQ(ScreenPixel(tv, 280, 240)[3], 0);
    EXPECT_EQ(ScreenPixel(tv, 620, 470)[3], 255);
    // The pupil: a dark disc with a soft edge.
    const std::uint8_t* middle = &pupil.pixels[(32 * 64 + 32) * 4];
    // The middle pixel is column 32 of row 32 in the 64 by 64 picture, four bytes per pixel. It
    // must be solid and dark, while the first pixel of the image, a corner, must be fully
    // transparent.
    EXPECT_EQ(middle[3], 255);
    EXPECT_LT(middle[0], 40);
    EXPECT_EQ(pupil.pixels[3], 0);
}

// A picture repeated along S puts its last column next to its first, so a jump between them would
// show as a vertical line. The first channel stands for the brightness, and the row stride assumes
// three channels, which SizesAndAlpha checks for both pictures.
TEST(GeneratedPictures, CloudsAndNoiseTileAlongS)
{
    for (const char* name : {"clouds", "noise"}) {
        PngImage image;
        ASSERT_TRUE(PlatformReadPng((Data + "png/" + name + ".png").c_str(), image));
        // The seam between the last and the first column is no harsher than
        // the average step between neighbouring columns.
        double seam = 0, inside = 0;
        for (int y = 0; y < image.height; ++y) {
            const std::uint8_t* row = &image.pixels[static_cast<size_t>(y) * image.width * 3];
            seam += std::abs(row[0] - row[(image.width - 1) * 3]);
            for (int x = 1; x < image.width; ++x)
                inside += std::abs(row[x * 3] - row[(x - 1) * 3]);
        }
        // Both figures are sums over all rows; dividing by the number of column steps makes inside
        // the cost of one average step, comparable with the single seam. With 256 rows and an
        // average step of 2, inside is 512 and the seam must stay below 769. The added 1 keeps a
        // flat picture from failing at 0 < 0.
        inside /= image.width - 1;
        EXPECT_LT(seam, inside * 1.5 + 1) << name;
    }
}

TEST(GeneratedClips, SizeRateLengthAndLightOnBlack)
{
    for (const char* name :
         {"avi_lungs", "avi_hand", "avi_hand2", "avi_eyes", "avi_face", "avi_face2"}) {
        const std::string path = Data + "avi/" + name + ".avi";
        PlatformVideoHandle video;
        VideoInfo info;
        // The clip is opened for frames of 64 by 64, while info reports the size stored in the
        // file. The pixel buffer below must match the 64 given here.
        ASSERT_EQ(PlatformOpenVideo(path.c_str(), 64, video, info), VideoOpened) << path;
        EXPECT_EQ(info.width, 320) << path;
        EXPECT_EQ(info.height, 240) << path;
        EXPECT_GE(info.frameCount, 50) << path; // 2 to 5 seconds at 25 frames per second
        EXPECT_LE(info.frameCount, 125) << path;
        // 40 ms per frame is 25 frames per second, so the accepted 50 to 125 frames last 2 to 5
        // seconds.
        EXPECT_NEAR(info.durationMs / info.frameCount, 40.0, 1e-6) << path;
        std::vector<std::uint8_t> pixels(64 * 64 * 3);
        // The order is last, first, middle, so the decoder has to go back as well as forward and
        // cannot pass by reading straight through.
        for (int frame : {info.frameCount - 1, 0, info.frameCount / 2}) { // backwards too
            ASSERT_TRUE(PlatformDecodeFrame(video.get(), frame, pixels.data())) << path << frame;
            int dark = 0, lit = 0;
            for (size_t i = 0; i < pixels.size(); i += 3) {
                const int sum = pixels[i] + pixels[i + 1] + pixels[i + 2];
                dark += sum < 30;
                lit += sum > 300;
            }
            // More than a quarter of the 4096 pixels must be nearly black, and at least one
            // bright. Sums from 30 to 300 count for neither side.
            EXPECT_GT(dark, 64 * 64 / 4) << path << " frame " << frame;
            EXPECT_GT(lit, 0) << path << " frame " << frame;
        }
    }
}

// A chunk walk of the model file, independent of the program's reader.
struct ChunkStats {
    // Names are kept in the order in which the file lists them.
    std::vector<std::string> materials;
    std::vector<std::string> maps;
    int objects = 0, meshes = 0, vertexLists = 0, mapLists = 0, groups = 0;
    long faces = 0;
    // The box starts inside out, so the first vertex replaces both ends on each axis. The box
    // covers all objects together, not one at a time.
    float low[3] = {1e9f, 1e9f, 1e9f}, high[3] = {-1e9f, -1e9f, -1e9f};
};

// Reads the low byte first: the bytes 10 41 in hex give 0x4110. The caller must know that two
// bytes are there.
std::uint16_t U16(const std::vector<std::uint8_t>& b, size_t at)
{
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}
std::uint32_t U32(const std::vector<std::uint8_t>& b, size_t at)
{
    // The upper half is made unsigned before the shift, because a 16-bit value promoted to int
    // could run into the sign bit when shifted by 16.
    return U16(b, at) | static_cast<std::uint32_t>(U16(b, at + 2)) << 16;
}
// Returns the position after the closing zero, where the data following a name begins. out may be
// null when just the skipping is wanted. Without a closing zero it stops at the end of the buffer
// and returns one past it, which makes a Walk started from there do nothing.
size_t SkipString(const std::vector<std::uint8_t>& b, size_t at, std::string* out)
{
    const size_t start = at;
    while (at < b.size() && b[at])
        ++at;
    if (out)
        out->assign(b.begin() + static_cast<long>(start), b.begin() + static_cast<long>(at));
    return at + 1;
}

// Visits the chunks between begin and end and calls itself for those that hold others, adding what
// it finds to s. It returns void because ASSERT needs that; a failed ASSERT leaves the current
// level alone, and the level above goes on with its next chunk.
void Walk(const std::vector<std::uint8_t>& b, size_t begin, size_t end, std::uint16_t parent,
          ChunkStats& s)
{
    size_t at = begin;
    // A chunk starts with a 16-bit id and a 32-bit length, six bytes in all, so fewer bytes than
    // that cannot hold another one.
    while (at + 6 <= end) {
        const std::uint16_t id = U16(b, at);
        const std::uint32_t length = U32(b, at + 2);
        // The length includes the header. A value below 6 is refused because a length of 0 would
        // leave the walk on the same chunk for good.
        ASSERT_GE(length, 6u);
        // A child may not reach beyond the chunk that contains it, which also keeps the position
        // inside the buffer.
        ASSERT_LE(at + length, end);
        const size_t data = at + 6, stop = at + length;
        switch (id) {
        // These hold child chunks straight after the header, so the walk goes on at data with no
        // fields to skip.
        case 0x3D3D:
        case 0xA020:
        case 0xA200:
        case 0x4100:
            if (id == 0x4100)
                ++s.meshes;
            Walk(b, data, stop, id, s);
            break;
        case 0xAFFF:
            Walk(b, data, stop, id, s);
            break;
        case 0xA000: {
            std::string name;
            SkipString(b, data, &name);
            s.materials.push_back(name);
            break;
        }
        case 0xA300: {
            std::string map;
            SkipString(b, data, &map);
            s.maps.push_back(map);
            break;
        }
        case 0x4000:
            ++s.objects;
            // An object's name comes before its children, so the nested walk must begin behind the
            // closing zero of the name.
            Walk(b, SkipString(b, data, nullptr), stop, id, s);
            break;
        case 0x4110: {
            ++s.vertexLists;
            const std::uint16_t n = U16(b, data);
            // The count is followed by three floats for each vertex. The y of vertex 2 lies at 2 +
            // (2 * 3 + 1) * 4 = 30 bytes into the data. The bytes are copied out because a float
            // in the file need not be aligned.
            for (size_t v = 0; v < n; ++v)
                for (int axis = 0; axis < 3; ++axis) {
                    float f;
                    std::memcpy(&f, &b[data + 2 + (v * 3 + axis) * 4], 4);
                    s.low[axis] = std::min(s.low[axis], f);
                    s.high[axis] = std::max(s.high[axis], f);
                }
            break;
        }
        case 0x4140:
            ++s.mapLists;
            break;
        case 0x4120: {
            const std::uint16_t n = U16(b, data);
            s.faces += n;
            // Each face takes 8 bytes, and child chunks such as the groups counted below follow
            // the list. With 100 faces they begin 2 + 800 bytes into the data, and without this
            // step they would be missed.
            Walk(b, data + 2 + n * 8u, stop, id, s);
            break;
        }
        case 0x4130:
            ++s.groups;
            break;
        default:
            break;
        }
        (void)parent;
        // The next chunk is found from the length alone, so unknown ids are skipped and it does
        // not matter how much of a chunk its case read.
        at = stop;
    }
}

TEST(GeneratedModel, ChunkTreeReadsBackAsAMoleculeAboutFourUnitsAcross)
{
    std::ifstream file(Data + "3ds/molecyle.3ds", std::ios::binary);
    ASSERT_TRUE(file.good()) << "run tools/setup.sh";
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                          std::istreambuf_iterator<char>());
    // The outer header is read directly below, so its six bytes must exist first.
    ASSERT_GE(bytes.size(), 6u);
    EXPECT_EQ(U16(bytes, 0), 0x4D4D);
    // The outermost chunk has to span the whole file, which catches a file cut short or one with
    // something appended.
    ASSERT_EQ(U32(bytes, 2), bytes.size());
    ChunkStats s;
    // Starts behind the outer header, whose id and length were checked above.
    Walk(bytes, 6, bytes.size(), 0x4D4D, s);
    EXPECT_GE(s.materials.size(), 3u);
    ASSERT_FALSE(s.maps.empty());
    EXPECT_TRUE(Exists(Data + "3ds/" + s.maps[0])) << s.maps[0];
    EXPECT_GE(s.objects, 3);
    // These compare totals: as many meshes, vertex lists and mapping lists as objects. Groups may
    // outnumber objects, since one mesh can use several materials.
    EXPECT_EQ(s.meshes, s.objects);
    EXPECT_EQ(s.vertexLists, s.objects);
    EXPECT_EQ(s.mapLists, s.objects);
    EXPECT_GE(s.groups, s.objects);
    EXPECT_GE(s.faces, 2000);
    EXPECT_LE(s.faces, 10000);
    for (int axis = 0; axis < 3; ++axis) {
        // The middle of the box must lie within 0.15 of the origin on each axis, so the model
        // turns about its own centre.
        EXPECT_NEAR((s.low[axis] + s.high[axis]) / 2, 0.0f, 0.15f) << axis;
        EXPECT_LE(s.high[axis] - s.low[axis], 5.0f) << axis;
    }
    EXPECT_GE(s.high[0] - s.low[0], 3.0f); // the ring lies across x and y, z is up
    EXPECT_LT(s.high[2] - s.low[2], s.high[0] - s.low[0]);
}

// The numbers and section bars of a music's sections file.
std::map<std::string, std::string> ReadTempoFile(const std::string& path)
{
    // A file that cannot be opened gives an empty map; the tests notice by asserting that bpm is
    // there before they read other values.
    std::ifstream file(path);
    std::map<std::string, std::string> values;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        std::string key, value, extra;
        words >> key >> value;
        if (key == "section") {
            // Reads two more words and keeps the second, so a section's bar is the fourth word of
            // its line. A line of the form section main A B stores B under the key section main.
            words >> extra >> extra;
            values["section " + value] = extra;
        } else {
            values[key] = value;
        }
    }
    return values;
}

// A track decoded by libvorbisfile: both channels' peak, and the mix to mono.
struct DecodedTrack {
    int rate = 0, channels = 0;
    double seconds = 0;
    // Taken from both channels before they are mixed, since the average of the two can hide a peak
    // in one of them.
    float peak = 0;
    // The methods below turn seconds into positions at 44100 samples per second, the rate that
    // ExpectPlaybackLevel checks.
    std::vector<float> mono;

    // Low-band energy over length seconds from from.
    double LowEnergy(double from, double length) const
    {
        // A simple low-pass filter: low moves a hundredth of the way to each sample, which at 44.1
        // kHz keeps roughly what lies below 70 Hz, where a kick has its weight. It starts at 0 on
        // each call, and the energy is a sum rather than an average, so only spans of equal length
        // can be compared.
        double low = 0, energy = 0;
        const size_t a = static_cast<size_t>(from * 44100), n = static_cast<size_t>(length * 44100);
        for (size_t i = a; i < a + n && i < mono.size(); ++i) {
            low += 0.01 * (mono[i] - low);
            energy += low * low;
        }
        return energy;
    }
    double Rms(double from, double length) const
    {
        // The average level of the whole span, independent of its length, so 15 seconds can be
        // compared with half a second. The span must be longer than zero and lie inside the track.
        double sum = 0;
        const size_t a = static_cast<size_t>(from * 44100), n = static_cast<size_t>(length * 44100);
        for (size_t i = a; i < a + n; ++i)
            sum += mono[i] * mono[i];
        return std::sqrt(sum / static_cast<double>(n));
    }
};

// Returns false if the file cannot be opened as Ogg Vorbis; otherwise it fills track with the
// stream's properties and all samples it can read.
bool Decode(const std::string& path, DecodedTrack& track)
{
    OggVorbis_File ogg;
    if (ov_fopen(path.c_str(), &ogg) != 0)
        return false;
    const vorbis_info* info = ov_info(&ogg, -1);
    track.rate = static_cast<int>(info->rate);
    track.channels = info->channels;
    track.seconds = ov_time_total(&ogg, -1);
    track.mono.reserve(static_cast<size_t>(track.seconds * 44100) + 4096);
    for (;;) {
        float** pcm = nullptr;
        int section = 0;
        const long n = ov_read_float(&ogg, &pcm, 4096, &section);
        // 0 is the end of the stream and a negative value an error; both end the reading, and what
        // was decoded up to then stays in track.
        if (n <= 0)
            break;
        for (long i = 0; i < n; ++i) {
            // Decoded floats are not clipped to 1, so an overshoot from the encoder shows up in
            // the peak at its real height.
            track.peak = std::max({track.peak, std::fabs(pcm[0][i]), std::fabs(pcm[1][i])});
            track.mono.push_back((pcm[0][i] + pcm[1][i]) * 0.5f);
        }
    }
    // Closes the file and frees the decoder, info included, so everything needed from info was
    // copied earlier.
    ov_clear(&ogg);
    return true;
}

// On the beats from bar to bar, low-band energy right after each beat
// against halfway between beats.
void KickEnergy(const DecodedTrack& track, double beat, int fromBar, int toBar, double& onBeat,
                double& between)
{
    onBeat = between = 0;
    // Bars have four beats and toBar is left out: bars 2 to 3 mean beats 8 to 11. With a beat of
    // 0.48 s, beat 8 is measured at 3.84 s and its gap at 4.08 s; windows of 0.08 s are too short
    // to overlap.
    for (int b = fromBar * 4; b < toBar * 4; ++b) {
        onBeat += track.LowEnergy(b * beat, 0.08);
        between += track.LowEnergy(b * beat + beat / 2, 0.08);
    }
}

// Stereo at 44.1 kHz, no clipping, and mastered for playback: decoded, at
// most -1 dBFS (the encoder overshoots what it is given, so this is checked
// on what comes out of it).
void ExpectPlaybackLevel(const DecodedTrack& track)
{
    EXPECT_EQ(track.rate, 44100);
    EXPECT_EQ(track.channels, 2);
    EXPECT_LT(track.peak, 1.0f);
    // 0.8913 is 10 to the power of -1/20, the amplitude of -1 dBFS. The lower limit of 0.5 is
    // about -6 dBFS and rejects a track that is too quiet.
    EXPECT_LE(track.peak, 0.8913f) << 20 * std::log10(track.peak) << " dBFS";
    EXPECT_GT(track.peak, 0.5f);
}

TEST(GeneratedMusic, LengthLevelsTempoAndAKickOnTheBeat)
{
    DecodedTrack track;
    ASSERT_TRUE(Decode(Data + "music/nightdrive.ogg", track)) << "run tools/setup.sh";
    ExpectPlaybackLevel(track);
    EXPECT_GE(track.seconds, 120.0);
    EXPECT_LE(track.seconds, 180.0);

    const auto values = ReadTempoFile(Data + "music/nightdrive.txt");
    ASSERT_EQ(values.count("bpm"), 1u);
    EXPECT_EQ(values.at("bpm"), "125");
    EXPECT_EQ(values.at("beats_per_bar"), "4");
    // At 125 beats per minute a beat is 0.48 s and a bar 1.92 s. The bar numbers in the sections
    // file become seconds through this, so the tempo is checked first.
    const double beat = 60.0 / 125.0, bar = beat * 4;
    const int mainBar = std::stoi(values.at("section main"));
    const int breakBar = std::stoi(values.at("section break"));
    const int endBar = std::stoi(values.at("section end"));
    EXPECT_NEAR(endBar * bar, track.seconds, 3.0);

    double onBeat, between;
    KickEnergy(track, beat, mainBar, breakBar, onBeat, between);
    // A steady bass would give about equal sums, so twice the energy on the beat means there is a
    // kick and that it sits on the grid the file describes.
    EXPECT_GT(onBeat, between * 2.0);

    // A steady level through the main parts; an ending, not a stop.
    const double mainLevel = track.Rms(mainBar * bar, 8 * bar);
    for (const char* name : {"section main2", "section finale"}) {
        // Eight bars are 15.36 s, long enough to even out single notes. The accepted range runs
        // from 0.6 to 1.7 times the level of the main part.
        const double level = track.Rms(std::stoi(values.at(name)) * bar, 8 * bar);
        EXPECT_GT(level, mainLevel * 0.6) << name;
        EXPECT_LT(level, mainLevel * 1.7) << name;
    }
    // The window starts half a second before the end and is 0.45 s long, which keeps it just
    // inside the track.
    EXPECT_LT(track.Rms(track.seconds - 0.5, 0.45), mainLevel * 0.1);
}

// The short track of a new project: its sections file gives the tempo its
// script's LoadMusic line uses, the kicks come where the sections say (a new
// project's pulses start with them), and it ends in silence.
TEST(GeneratedMusic, StarterTrackKicksFromItsGrooveSection)
{
    DecodedTrack track;
    ASSERT_TRUE(Decode(Data + "music/starter.ogg", track)) << "run tools/setup.sh";
    ExpectPlaybackLevel(track);

    const auto values = ReadTempoFile(Data + "music/starter.txt");
    ASSERT_EQ(values.count("bpm"), 1u);
    EXPECT_EQ(values.at("bpm"), "120");
    EXPECT_EQ(values.at("beats_per_bar"), "4");
    EXPECT_EQ(values.at("ms_per_bar"), "2000");
    // 60 / 120 gives 0.5 s per beat and four beats make 2 s, agreeing with the 2000 ms per bar
    // checked above. Sixteen bars are therefore 32 s, give or take 1.5.
    const double beat = 0.5, bar = 2.0;
    ASSERT_EQ(values.count("section groove"), 1u);
    ASSERT_EQ(values.count("section ending"), 1u);
    const int grooveBar = std::stoi(values.at("section groove"));
    const int endingBar = std::stoi(values.at("section ending"));
    const int endBar = std::stoi(values.at("section end"));
    EXPECT_EQ(endBar, 16);
    EXPECT_NEAR(endBar * bar, track.seconds, 1.5);

    double onBeat, between, introOnBeat, introBetween;
    KickEnergy(track, beat, grooveBar, endingBar, onBeat, between);
    EXPECT_GT(onBeat, between * 2.0);
    KickEnergy(track, beat, 0, grooveBar, introOnBeat, introBetween);
    // The intro and the groove differ in length, so their sums are divided by their bars before
    // they are compared. The intro may reach a fifth of the groove's energy per bar, which leaves
    // room for other low sounds. The groove must start after bar 0 for the division to mean
    // anything.
    EXPECT_LT(introOnBeat / grooveBar, onBeat / (endingBar - grooveBar) * 0.2)
        << "a kick in the intro";
    // One last kick on the ending's downbeat.
    EXPECT_GT(track.LowEnergy(endingBar * bar, 0.08),
              track.LowEnergy(endingBar * bar + beat, 0.08) * 2);
    // The level at the very end is compared with the first four bars, 8 s, of the groove and must
    // be below a tenth of it.
    EXPECT_LT(track.Rms(track.seconds - 0.5, 0.45), track.Rms(grooveBar * bar, 4 * bar) * 0.1);
}

} // namespace
