// The six video clips: light shapes on black, 320 by 240 at 25 frames per
// second, added over the eye by the montage.
#include "AviWriter.h"
#include "Generate.h"

#include <cairo.h>
#include <cmath>
#include <cstdio>

namespace {

// Draws short looping-style animations with cairo and stores each one as an AVI file.
// GenerateClips walks the clips table, and WriteClip renders an entry frame by frame into one
// reused image, handing the pixels to an AviWriter. The draw functions keep no state: they get a
// time t and build their picture from calls to Glow, later shapes blending over earlier ones. The
// first failure ends the run.
constexpr double Pi = 3.14159265358979323846;
constexpr int Width = 320;
constexpr int Height = 240;
constexpr int Fps = 25;

void Glow(cairo_t* cr, double x, double y, double rx, double ry, double r, double g, double b,
          double alpha)
{
    // The scale turns the unit circle below into an ellipse with half-axes rx and ry, so both must
    // be above zero. It has to come before cairo_set_source, which fixes the gradient to the
    // transformation then in force. Alpha falls to 0 at the rim, so no edge shows.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, rx, ry);
    cairo_pattern_t* glow = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(glow, 0.0, r, g, b, alpha);
    cairo_pattern_add_color_stop_rgba(glow, 0.6, r, g, b, alpha * 0.45);
    cairo_pattern_add_color_stop_rgba(glow, 1.0, r, g, b, 0.0);
    cairo_set_source(cr, glow);
    cairo_arc(cr, 0, 0, 1, 0, 2 * Pi);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    cairo_restore(cr);
}

// t runs from 0 to 1 over the clip.
void Lungs(cairo_t* cr, double t)
{
    // Two breaths per clip, with the scale between 0.6 and 1.0: at t = 0.125 the sine is 1 and the
    // lungs are at full size.
    const double breath = 0.8 + 0.2 * std::sin(t * 2 * Pi * 2);
    for (int side : {-1, 1}) {
        Glow(cr, 160 + side * 52, 130, 48 * breath, 82 * breath, 0.9, 0.45, 0.5, 0.9);
        for (int i = 0; i < 5; ++i) // branching airways
            Glow(cr, 160 + side * (20 + i * 10), 80 + i * 18, 4, 10, 1, 0.9, 0.9, 0.8);
    }
    Glow(cr, 160, 60, 6, 40, 1, 0.85, 0.85, 0.9);
}

void Hand(cairo_t* cr, double t, bool second)
{
    const double wave = std::sin(t * 2 * Pi * (second ? 1.5 : 1.0));
    const double cx = 160 + wave * 30, cy = 150;
    Glow(cr, cx, cy, 50, 55, 0.95, 0.8, 0.6, 0.9); // palm
    for (int f = 0; f < 5; ++f) {
        const double angle = -Pi / 2 + (f - 2) * 0.32 + wave * 0.15 + (f == 0 ? -0.5 : 0);
        // Each finger's curl lags by its index, so they ripple instead of closing together. At 0
        // the length vanishes, and the + 6 below keeps the ellipse's height positive.
        const double bend = second ? 0.5 + 0.5 * std::sin(t * 2 * Pi * 2 + f) : 1.0;
        const double length = (f == 0 ? 45 : 70) * bend;
        Glow(cr, cx + std::cos(angle) * (45 + length / 2), cy + std::sin(angle) * (45 + length / 2),
             12, length / 2 + 6, 0.95, 0.85, 0.7, 0.85);
    }
}

void Eyes(cairo_t* cr, double t)
{
    const double phase = std::fmod(t * 3, 1.0);
    // Within the last 15% of each third, the eye closes linearly and reopens: phase 0.85 gives 1,
    // 0.925 gives 0, and 1.0 gives 1 again.
    const double open = phase > 0.85 ? std::fabs(phase - 0.925) / 0.075 : 1.0; // a blink
    for (int side : {-1, 1}) {
        Glow(cr, 160 + side * 70, 120, 55, 28 * open + 2, 0.8, 0.9, 1.0, 0.9);
        Glow(cr, 160 + side * 70 + std::sin(t * 2 * Pi) * 15, 120, 14, 14 * open + 1, 1, 1, 1, 1);
    }
}

void Face(cairo_t* cr, double t, bool second)
{
    // The head, eyes and nose move by 0.3, 1 and 1.1 times this shift, which reads as a turn in
    // depth.
    const double turn = std::sin(t * 2 * Pi) * (second ? 25 : 10);
    Glow(cr, 160 + turn * 0.3, 120, 85, 110, 0.85, 0.75, 0.95, 0.7);
    for (int side : {-1, 1})
        Glow(cr, 160 + turn + side * 32, 100, 14, 8, 1, 1, 1, 0.9);
    Glow(cr, 160 + turn * 1.1, 130, 8, 18, 1, 0.9, 0.9, 0.6);
    const double smile = second ? 6 + 6 * std::sin(t * 2 * Pi * 2) : 4;
    Glow(cr, 160 + turn, 170, 34, smile, 1, 0.85, 0.85, 0.8);
}

struct Clip {
    const char* name;
    double seconds;
    // A plain function pointer, so the table's lambdas cannot capture; variants are chosen by the
    // bool they pass.
    void (*draw)(cairo_t*, double);
};

const Clip clips[] = {
    {"avi_lungs", 4.0, [](cairo_t* cr, double t) { Lungs(cr, t); }},
    {"avi_hand", 3.0, [](cairo_t* cr, double t) { Hand(cr, t, false); }},
    {"avi_hand2", 3.0, [](cairo_t* cr, double t) { Hand(cr, t, true); }},
    {"avi_eyes", 2.4, [](cairo_t* cr, double t) { Eyes(cr, t); }},
    {"avi_face", 4.0, [](cairo_t* cr, double t) { Face(cr, t, false); }},
    {"avi_face2", 5.0, [](cairo_t* cr, double t) { Face(cr, t, true); }},
};

bool WriteClip(const std::string& dir, const Clip& clip)
{
    const std::string path = dir + "/" + clip.name + ".avi";
    AviWriter writer;
    if (!writer.Open(path, Width, Height, Fps)) {
        std::fprintf(stderr, "generate: cannot start %s\n", path.c_str());
        return false;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, Width, Height);
    cairo_t* cr = cairo_create(surface);
    // Adding 0.5 rounds to the nearest frame, so 2.4 seconds give 60 even if the product falls
    // just short. t then runs from 0 to 59/60.
    const int frames = static_cast<int>(clip.seconds * Fps + 0.5);
    bool ok = true;
    for (int i = 0; ok && i < frames; ++i) {
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
        clip.draw(cr, static_cast<double>(i) / frames);
        // Cairo must finish pending drawing before its pixels are read directly.
        cairo_surface_flush(surface);
        ok = writer.Write(cairo_image_surface_get_data(surface),
                          cairo_image_surface_get_stride(surface));
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    // Close stands first so that it also runs after a failed Write.
    return writer.Close() && ok;
}

} // namespace

bool GenerateClips(const std::string& dataDir)
{
    const std::string dir = dataDir + "/avi";
    if (!MakeFolder(dir))
        return false;
    for (const Clip& clip : clips)
        if (!WriteClip(dir, clip))
            return false;
    return true;
}
