// The montage's captions: the titles, the greetings and the closing name as
// light letters in a dark halo, and the four paper dolls.
#include "Generate.h"
#include "Picture.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

constexpr double Pi = 3.14159265358979323846;

// The letters are light and are laid over anything: night, chrome, the eye,
// static. A solid dark outline just around them keeps them apart from
// whatever is behind, and a soft shadow beyond it fades into the picture.
// Widths are the strokes' full widths in picture pixels, so half of each
// lies outside the letters; the caption is drawn at 1.25 times this size.
constexpr double OutlineWidth = 8.0;
constexpr double ShadowStep = 2.0;
constexpr int ShadowSteps = 6;
constexpr double ShadowAlpha = 0.15;
// Narrower than the picture by more than the halo, so no halo is cut off.
constexpr double LineWidthLimit = 512 - 2 * (OutlineWidth / 2 + ShadowSteps * ShadowStep / 2) - 12;

struct Line {
    const char* text;
    double size;
    double y;
    bool bold;
    double r, g, b;
};

void Halo(cairo_t* cr, const Line* lines, int count)
{
    cairo_new_path(cr);
    for (int i = 0; i < count; ++i)
        CentredTextPath(cr, lines[i].text, lines[i].size, 256, lines[i].y, lines[i].bold,
                        LineWidthLimit);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_source_rgba(cr, 0.0, 0.0, 0.02, ShadowAlpha);
    for (int step = ShadowSteps; step >= 1; --step) {
        cairo_set_line_width(cr, OutlineWidth + step * ShadowStep);
        cairo_stroke_preserve(cr);
    }
    cairo_set_source_rgba(cr, 0.0, 0.0, 0.02, 1.0);
    cairo_set_line_width(cr, OutlineWidth);
    cairo_stroke_preserve(cr);
    cairo_fill(cr); // the letters' insides too, under their light
}

bool Caption(const std::string& dir, const char* name, const char* line1, const char* line2)
{
    Picture p(512, line2 ? 128 : 64, true);
    cairo_t* cr = p.cr;
    const Line lines[] = {{line1, 34, 32, true, 1.0, 0.97, 0.92},
                          {line2, 26, 92, false, 0.85, 0.88, 1.0}};
    const int count = line2 ? 2 : 1;
    Halo(cr, lines, count);
    for (int i = 0; i < count; ++i) {
        cairo_set_source_rgba(cr, lines[i].r, lines[i].g, lines[i].b, 1.0);
        Text(cr, lines[i].text, lines[i].size, 256, lines[i].y, lines[i].bold, LineWidthLimit);
    }
    return p.Save(dir + "/" + name + ".png");
}

// A paper doll: head, dress and arms in one colour scheme per doll.
bool Doll(const std::string& dir, int index)
{
    static const double colours[4][3] = {
        {0.9, 0.3, 0.35}, {0.3, 0.6, 0.95}, {0.95, 0.8, 0.3}, {0.5, 0.9, 0.5}};
    const double* c = colours[index];
    Picture p(128, 256, true);
    cairo_t* cr = p.cr;
    cairo_set_source_rgb(cr, 0.95, 0.85, 0.75);
    cairo_arc(cr, 64, 48, 28, 0, 2 * Pi); // head
    cairo_fill(cr);
    cairo_set_source_rgb(cr, c[0] * 0.5, c[1] * 0.5, c[2] * 0.5);
    cairo_arc(cr, 64, 40, 30, Pi, 2 * Pi); // hair
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_arc(cr, 54, 50, 3, 0, 2 * Pi);
    cairo_arc(cr, 74, 50, 3, 0, 2 * Pi);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, c[0], c[1], c[2]);
    cairo_move_to(cr, 64, 76); // dress
    cairo_line_to(cr, 20 + index * 4, 200);
    cairo_line_to(cr, 108 - index * 4, 200);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_set_line_width(cr, 9);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    const double lift = (index % 2) ? -40 : 30;
    cairo_move_to(cr, 50, 95); // arms
    cairo_line_to(cr, 16, 120 + lift);
    cairo_move_to(cr, 78, 95);
    cairo_line_to(cr, 112, 120 - lift);
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 0.95, 0.85, 0.75);
    cairo_move_to(cr, 50, 200); // legs
    cairo_line_to(cr, 48, 246);
    cairo_move_to(cr, 78, 200);
    cairo_line_to(cr, 80, 246);
    cairo_stroke(cr);
    char name[32];
    std::snprintf(name, sizeof name, "/doll%d.png", index + 1);
    return p.Save(dir + name);
}

} // namespace

bool GenerateCaptions(const std::string& dir)
{
    bool ok = Caption(dir, "text_0", "SIX LAYERS", "a night in pictures and sound");
    ok = ok && Caption(dir, "text_1", "THE ROAD", "headlights on the way home");
    ok = ok && Caption(dir, "text_2", "THE EYE", "what it keeps of the night");
    ok = ok &&
         Caption(dir, "text_greets", "GREETINGS", "to everyone who still makes things by hand");
    ok = ok && Caption(dir, "text_3", "THE MOLECULE", "everything is made of smaller things");
    ok = ok && Caption(dir, "text_orlan", "ORLAN", nullptr);
    for (int i = 0; ok && i < 4; ++i)
        ok = Doll(dir, i);
    return ok;
}
