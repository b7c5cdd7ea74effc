// The pictures: sprites, road, sky, the eye and its layers and the chrome
// environment, drawn with cairo and written as PNG files (the captions and
// dolls are in Captions.cpp).
#include "Generate.h"
#include "Picture.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Draws a fixed set of textures with cairo and writes them as PNG files under a data folder.
// GeneratePictures makes the folders and then calls the drawing functions in turn. Every picture
// has its own Picture object, is painted from back to front and ends in Save, whose result decides
// whether the run goes on. Random detail comes from noise sources with fixed seeds, local to the
// function that uses them, so extra draws in one picture leave the others unchanged.
constexpr double Pi = 3.14159265358979323846;

// Paints a disc whose opacity falls from alpha at the centre to 0.6 of it at a quarter of the
// radius and to zero at the rim, so no edge shows: alpha 0.35 gives 0.21 at the quarter. The glow
// remains the current source, so a caller that draws something else next must set its own colour.
// No path may be open on entry, because cairo_arc would join it to the disc.
void RadialGlow(cairo_t* cr, double x, double y, double radius, double r, double g, double b,
                double alpha)
{
    cairo_pattern_t* glow = cairo_pattern_create_radial(x, y, 0, x, y, radius);
    cairo_pattern_add_color_stop_rgba(glow, 0.0, r, g, b, alpha);
    cairo_pattern_add_color_stop_rgba(glow, 0.25, r, g, b, alpha * 0.6);
    cairo_pattern_add_color_stop_rgba(glow, 1.0, r, g, b, 0.0);
    cairo_set_source(cr, glow);
    cairo_arc(cr, x, y, radius, 0, 2 * Pi);
    cairo_fill(cr);
    // The context holds its own reference to the pattern, so dropping this one leaves the source
    // valid.
    cairo_pattern_destroy(glow);
}

// Drawn at half its size: 512 by 256 of the 640 by 480 screen.
bool Loading(const std::string& dir)
{
    Picture p(1024, 512, false);
    cairo_t* cr = p.cr;
    cairo_scale(cr, 2.0, 2.0);
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, 256);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.02, 0.03, 0.10);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.10, 0.04, 0.16);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
    RadialGlow(cr, 256, 110, 150, 0.5, 0.6, 1.0, 0.35);
    cairo_set_source_rgb(cr, 0.95, 0.95, 1.0);
    // The default limit of 496 keeps 8 units free at either end of the 512 unit width.
    Text(cr, "SIX LAYERS", 54, 256, 105, true);
    cairo_set_source_rgb(cr, 0.6, 0.65, 0.8);
    Text(cr, "loading the night", 22, 256, 180, false);
    return p.Save(dir + "/load.png");
}

// Writes two sprites; when the first can't be saved, the second isn't drawn. Both wide glows reach
// zero at the border, so the square outline of a sprite stays invisible.
bool Particles(const std::string& dir)
{
    Picture soft(64, 64, true);
    RadialGlow(soft.cr, 32, 32, 32, 1.0, 0.92, 0.75, 1.0);
    RadialGlow(soft.cr, 32, 32, 8, 1.0, 1.0, 1.0, 1.0);
    if (!soft.Save(dir + "/particle.png"))
        return false;

    Picture flare(128, 128, true);
    cairo_t* cr = flare.cr;
    RadialGlow(cr, 64, 64, 64, 0.55, 0.75, 1.0, 0.8);
    cairo_set_source_rgba(cr, 0.85, 0.95, 1.0, 0.9);
    for (int i = 0; i < 4; ++i) { // four thin rays
        // Save and restore keep the moves from adding up, so ray i is turned by exactly i quarter
        // turns about the centre. The tip at 62 stays just inside the half width of 64.
        cairo_save(cr);
        cairo_translate(cr, 64, 64);
        cairo_rotate(cr, i * Pi / 2);
        cairo_move_to(cr, 0, -3);
        cairo_line_to(cr, 62, 0);
        cairo_line_to(cr, 0, 3);
        cairo_close_path(cr);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    cairo_set_line_width(cr, 3);
    cairo_set_source_rgba(cr, 0.7, 0.85, 1.0, 0.7);
    cairo_arc(cr, 64, 64, 40, 0, 2 * Pi);
    cairo_stroke(cr);
    return flare.Save(dir + "/particle2.png");
}

// x runs along the road (texture s), y across it (texture t).
bool Road(const std::string& dir)
{
    Picture p(256, 256, false);
    // Pixels takes a plain function pointer, so the lambda can't capture anything and the noise
    // reaches it through the user pointer.
    struct Grain {
        NoiseSource noise{7};
    } grain;
    p.Pixels(
        [](int, int, void* user) -> unsigned {
            // A Uniform value of 0.5 gives 38 + 11 = 49; values below 1 keep the grey between 38
            // and 59.
            const int v = 38 + static_cast<int>(static_cast<Grain*>(user)->noise.Uniform() * 22);
            return 0xFF000000u | (v << 16) | (v << 8) | v;
        },
        &grain);
    cairo_t* cr = p.cr;
    cairo_set_source_rgb(cr, 0.85, 0.85, 0.8);
    // Both lines lie 14 pixels from their border: 235 + 7 = 242 leaves 14 of 256.
    cairo_rectangle(cr, 0, 14, 256, 7); // edge lines
    cairo_rectangle(cr, 0, 235, 256, 7);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.95, 0.8, 0.2);
    // The dash spans 16 to 144, leaving 112 pixels after it and 16 before it, so repeated pictures
    // show dashes and gaps of 128 each.
    cairo_rectangle(cr, 16, 124, 128, 8); // one dash per repeat of the picture
    cairo_fill(cr);
    return p.Save(dir + "/road.png");
}

bool CarLights(const std::string& dir)
{
    Picture p(512, 512, true);
    // The scale is 0.8 across and about 1.07 down, so circles are ellipses in the file until the
    // picture is stretched over the screen.
    p.UseScreenSpace();
    cairo_t* cr = p.cr;
    RadialGlow(cr, 320, 300, 330, 1.0, 0.95, 0.8, 0.35); // the glare over everything
    // The lamps stand 70 units either side of the glare's centre at 320. A small white core goes
    // over each wider glow.
    for (double x : {250.0, 390.0}) {
        RadialGlow(cr, x, 300, 120, 1.0, 0.97, 0.85, 0.9);
        RadialGlow(cr, x, 300, 26, 1.0, 1.0, 1.0, 1.0);
    }
    // A thin horizontal streak through both lamps.
    cairo_pattern_t* streak = cairo_pattern_create_linear(0, 0, 640, 0);
    // Opacity peaks at x 320, midway between the lamps, and is zero at both screen edges, so the
    // streak has no visible ends.
    cairo_pattern_add_color_stop_rgba(streak, 0.0, 1, 1, 1, 0.0);
    cairo_pattern_add_color_stop_rgba(streak, 0.5, 1, 1, 0.95, 0.6);
    cairo_pattern_add_color_stop_rgba(streak, 1.0, 1, 1, 1, 0.0);
    cairo_set_source(cr, streak);
    cairo_rectangle(cr, 0, 297, 640, 6);
    cairo_fill(cr);
    cairo_pattern_destroy(streak);
    return p.Save(dir + "/carlights.png");
}

// Value noise on a lattice that repeats every `period` cells across s.
struct TileNoise {
    // Periods up to 16 get a separate lattice value for every cell. A larger one reuses values and
    // must be a multiple of 16 to stay seamless: period 32 runs over the 16 cells twice.
    static constexpr int Size = 16;
    double lattice[Size][Size];
    explicit TileNoise(std::uint32_t seed)
    {
        NoiseSource noise(seed);
        for (auto& row : lattice)
            for (double& v : row)
                v = noise.Uniform();
    }
    // Blends the four lattice values around (x, y), first along x on the rows above and below,
    // then between the two rows. The period must be positive, since it is a divisor.
    double At(double x, double y, int period) const
    {
        const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
        const double fx = x - x0, fy = y - y0;
        auto cell = [&](int cx, int cy) {
            // Adding the period before the second remainder brings negative cells into range: with
            // period 4, cell -1 gives -1, then 3. The first index is the row, y.
            return lattice[((cy % period) + period) % period % Size]
                          [((cx % period) + period) % period % Size];
        };
        // The slope is zero at t = 0 and t = 1, so neighbouring cells meet without a crease; 0.25
        // becomes about 0.156.
        auto smooth = [](double t) { return t * t * (3 - 2 * t); };
        const double a = cell(x0, y0) + (cell(x0 + 1, y0) - cell(x0, y0)) * smooth(fx);
        const double b = cell(x0, y0 + 1) + (cell(x0 + 1, y0 + 1) - cell(x0, y0 + 1)) * smooth(fx);
        return a + (b - a) * smooth(fy);
    }
};

// Sums four layers of noise, each with twice the cells and half the strength of the one before.
bool Clouds(const std::string& dir)
{
    Picture p(256, 256, false);
    TileNoise noise(11);
    p.Pixels(
        [](int x, int y, void* user) -> unsigned {
            const TileNoise& n = *static_cast<TileNoise*>(user);
            double v = 0, amplitude = 0.5;
            for (int octave = 0; octave < 4; ++octave) {
                // The periods are 4, 8, 16 and 32 cells over 256 pixels. Passing the same period
                // to At makes pixel 256 equal pixel 0, so the picture tiles both ways.
                const int period = 4 << octave;
                v += amplitude * n.At(x * period / 256.0, y * period / 256.0, period);
                amplitude *= 0.5;
            }
            // The layers add up to at most 0.9375, which becomes about 1.06 here and is clamped to
            // 1 below. Sums of 0.35 or less turn into the gaps, where only the blue offset of 25
            // remains.
            v = std::max(0.0, (v - 0.35) * 1.8); // dark gaps between clouds
            const int grey = static_cast<int>(std::min(1.0, v) * 200);
            const int blue = std::min(255, grey + 25);
            return 0xFF000000u | (grey << 16) | (grey << 8) | blue;
        },
        &noise);
    return p.Save(dir + "/clouds.png");
}

// Iris centred where the pupil quad sits: x 286, y 252 of the screen, y up.
bool Eye(const std::string& dir)
{
    Picture p(512, 512, false);
    p.UseScreenSpace();
    cairo_t* cr = p.cr;
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    // The given y counts upwards and cairo's downwards, so 252 becomes 228.
    const double cx = 286, cy = 480 - 252;
    // Lids: an almond of dim sclera.
    cairo_move_to(cr, cx - 250, cy);
    // The curves reach three quarters of their control offsets, 127.5 above and 112.5 below the
    // centre, which leaves room for the iris of radius 95.
    cairo_curve_to(cr, cx - 120, cy - 170, cx + 120, cy - 170, cx + 250, cy);
    cairo_curve_to(cr, cx + 120, cy + 150, cx - 120, cy + 150, cx - 250, cy);
    cairo_close_path(cr);
    cairo_pattern_t* white = cairo_pattern_create_radial(cx, cy, 40, cx, cy, 250);
    cairo_pattern_add_color_stop_rgb(white, 0, 0.55, 0.52, 0.5);
    cairo_pattern_add_color_stop_rgb(white, 1, 0.12, 0.08, 0.08);
    cairo_set_source(cr, white);
    cairo_fill(cr);
    cairo_pattern_destroy(white);
    // Iris: rings and streaks.
    cairo_pattern_t* iris = cairo_pattern_create_radial(cx, cy, 20, cx, cy, 95);
    cairo_pattern_add_color_stop_rgb(iris, 0, 0.75, 0.55, 0.2);
    cairo_pattern_add_color_stop_rgb(iris, 0.5, 0.2, 0.45, 0.55);
    cairo_pattern_add_color_stop_rgb(iris, 1, 0.05, 0.12, 0.2);
    cairo_set_source(cr, iris);
    cairo_arc(cr, cx, cy, 95, 0, 2 * Pi);
    cairo_fill(cr);
    NoiseSource noise(5);
    cairo_set_line_width(cr, 1.5);
    for (int i = 0; i < 140; ++i) {
        const double angle = i * 2 * Pi / 140 + noise.Signed() * 0.02;
        // Streaks start between 24 and 34 and end between 70 and 94, outside the pupil and inside
        // the iris edge. The order of the noise draws is part of the picture: swapping them
        // changes every later streak.
        const double inner = 24 + noise.Uniform() * 10, outer = 70 + noise.Uniform() * 24;
        cairo_set_source_rgba(cr, 0.8, 0.75, 0.5, 0.25 + noise.Uniform() * 0.3);
        cairo_move_to(cr, cx + std::cos(angle) * inner, cy + std::sin(angle) * inner);
        cairo_line_to(cr, cx + std::cos(angle) * outer, cy + std::sin(angle) * outer);
        cairo_stroke(cr);
    }
    cairo_set_source_rgb(cr, 0.02, 0.02, 0.03);
    cairo_arc(cr, cx, cy, 24, 0, 2 * Pi);
    cairo_fill(cr);
    // The highlight lies about 44 units from the centre, so with radius 16 it clears the pupil's
    // edge at 24.
    RadialGlow(cr, cx + 30, cy - 32, 16, 1, 1, 1, 0.8); // the light caught in it
    return p.Save(dir + "/eye.png");
}

bool Pupil(const std::string& dir)
{
    Picture p(64, 64, true);
    cairo_t* cr = p.cr;
    // The disc is opaque out to 0.8 of 31, about 25 pixels, then fades to zero, leaving a soft rim
    // inside the 64 pixel square.
    cairo_pattern_t* disc = cairo_pattern_create_radial(32, 32, 0, 32, 32, 31);
    cairo_pattern_add_color_stop_rgba(disc, 0.0, 0.0, 0.0, 0.02, 1.0);
    cairo_pattern_add_color_stop_rgba(disc, 0.8, 0.02, 0.02, 0.05, 1.0);
    cairo_pattern_add_color_stop_rgba(disc, 1.0, 0.05, 0.05, 0.08, 0.0);
    cairo_set_source(cr, disc);
    cairo_arc(cr, 32, 32, 31, 0, 2 * Pi);
    cairo_fill(cr);
    cairo_pattern_destroy(disc);
    RadialGlow(cr, 40, 22, 7, 1, 1, 1, 0.7);
    return p.Save(dir + "/pupil.png");
}

bool Tv(const std::string& dir)
{
    Picture p(512, 512, true);
    p.UseScreenSpace();
    cairo_t* cr = p.cr;
    cairo_pattern_t* body = cairo_pattern_create_linear(0, 0, 0, 480);
    cairo_pattern_add_color_stop_rgb(body, 0, 0.30, 0.22, 0.16);
    cairo_pattern_add_color_stop_rgb(body, 1, 0.14, 0.10, 0.07);
    cairo_set_source(cr, body);
    cairo_paint(cr);
    cairo_pattern_destroy(body);
    // Wood grain.
    NoiseSource noise(3);
    for (int i = 0; i < 60; ++i) {
        const double y = noise.Uniform() * 480;
        cairo_set_source_rgba(cr, 0.05, 0.03, 0.02, 0.25);
        cairo_set_line_width(cr, 1 + noise.Uniform() * 2);
        cairo_move_to(cr, 0, y);
        cairo_curve_to(cr, 200, y + noise.Signed() * 8, 440, y + noise.Signed() * 8, 640, y);
        cairo_stroke(cr);
    }
    // The screen: a rounded opening, fully transparent, with a bezel.
    auto screen = [&](double inset) {
        // A negative inset enlarges the opening. The corner radius grows by the same amount, so
        // the corner centres stay put and the bezel keeps an even width: -12 gives 48 to 512
        // across with radius 52.
        const double x0 = 60 + inset, y0 = 45 + inset, x1 = 500 - inset, y1 = 400 - inset;
        const double r = 40 - inset;
        cairo_new_path(cr);
        cairo_arc(cr, x1 - r, y0 + r, r, -Pi / 2, 0);
        cairo_arc(cr, x1 - r, y1 - r, r, 0, Pi / 2);
        cairo_arc(cr, x0 + r, y1 - r, r, Pi / 2, Pi);
        cairo_arc(cr, x0 + r, y0 + r, r, Pi, 3 * Pi / 2);
        cairo_close_path(cr);
    };
    // The bezel is filled first as a full shape; clearing the smaller opening afterwards leaves a
    // 12 unit frame.
    screen(-12);
    cairo_set_source_rgb(cr, 0.08, 0.08, 0.08);
    cairo_fill(cr);
    screen(0);
    // CLEAR removes colour and alpha whatever the source is. OVER must be restored, or the knobs
    // and grille would erase holes too.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    // Knobs and speaker grille on the right.
    for (double y : {120.0, 210.0}) {
        cairo_set_source_rgb(cr, 0.7, 0.68, 0.6);
        cairo_arc(cr, 572, y, 26, 0, 2 * Pi);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
        cairo_rectangle(cr, 569, y - 24, 6, 20);
        cairo_fill(cr);
    }
    cairo_set_source_rgb(cr, 0.06, 0.05, 0.04);
    for (int i = 0; i < 9; ++i) {
        // Bars of 5 with gaps of 8; the ninth ends at 389.
        cairo_rectangle(cr, 542, 280 + i * 13, 60, 5);
        cairo_fill(cr);
    }
    return p.Save(dir + "/tv.png");
}

bool Noise(const std::string& dir)
{
    Picture p(256, 256, false);
    NoiseSource noise(1234);
    p.Pixels(
        [](int, int, void* user) -> unsigned {
            const int v = static_cast<int>(static_cast<NoiseSource*>(user)->Uniform() * 256);
            return 0xFF000000u | (v << 16) | (v << 8) | v;
        },
        &noise);
    return p.Save(dir + "/noise.png");
}

// A chrome world for sphere mapping: sky, bright horizon, dark ground.
bool Metal(const std::string& dir)
{
    Picture p(256, 256, false);
    cairo_t* cr = p.cr;
    cairo_pattern_t* world = cairo_pattern_create_linear(0, 0, 0, 256);
    cairo_pattern_add_color_stop_rgb(world, 0.0, 0.25, 0.35, 0.6);
    cairo_pattern_add_color_stop_rgb(world, 0.45, 0.85, 0.9, 1.0);
    cairo_pattern_add_color_stop_rgb(world, 0.52, 1.0, 1.0, 1.0);
    // The fall from white to dark between 0.52 and 0.56 takes about 10 of 256 rows, which makes
    // the horizon look sharp.
    cairo_pattern_add_color_stop_rgb(world, 0.56, 0.3, 0.28, 0.25);
    cairo_pattern_add_color_stop_rgb(world, 1.0, 0.05, 0.05, 0.06);
    cairo_set_source(cr, world);
    cairo_paint(cr);
    cairo_pattern_destroy(world);
    RadialGlow(cr, 90, 70, 50, 1, 1, 1, 0.9);
    RadialGlow(cr, 190, 100, 25, 1, 0.95, 0.85, 0.7);
    return p.Save(dir + "/metal.png");
}

// The picture the molecule's main material maps.
bool AtomSkin(const std::string& dir)
{
    Picture p(128, 128, false);
    cairo_t* cr = p.cr;
    cairo_set_source_rgb(cr, 0.35, 0.38, 0.42);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.55, 0.6, 0.68);
    for (int i = 0; i < 8; ++i) {
        // Stripes and gaps are both 8 wide and the last gap ends at 128, so the pattern repeats
        // without a seam.
        cairo_rectangle(cr, i * 16, 0, 8, 128);
        cairo_fill(cr);
    }
    return p.Save(dir + "/atom.png");
}

} // namespace

bool GeneratePictures(const std::string& dataDir)
{
    const std::string dir = dataDir + "/png";
    // Both folders must exist before any Save, since the pictures go into them.
    if (!MakeFolder(dir) || !MakeFolder(dataDir + "/3ds"))
        return false;
    // The chain stops at the first failure, leaving the pictures already written in place.
    bool ok = Loading(dir) && Particles(dir) && Road(dir) && CarLights(dir) && Clouds(dir) &&
              Eye(dir) && Pupil(dir) && Tv(dir) && Noise(dir) && Metal(dir) &&
              AtomSkin(dataDir + "/3ds");
    return ok && GenerateCaptions(dir);
}
