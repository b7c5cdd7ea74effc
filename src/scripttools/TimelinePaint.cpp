// Colours, text and boxes for the timeline picture.
#include "scripttools/TimelinePaint.h"

#include <cmath>
#include <cstdio>

namespace TimelinePaint {

namespace {

const char* const Font = "DejaVu Sans";

} // namespace

Colour Mix(Colour a, Colour b, double amountOfB)
{
    // The bytes are promoted to int, so y - x may be negative: from 200 to 100 with amountOfB 0.25
    // gives 175. Keep amountOfB within 0 to 1, or the result may not fit a byte.
    const auto channel = [&](std::uint8_t x, std::uint8_t y) {
        return static_cast<std::uint8_t>(std::lround(x + (y - x) * amountOfB));
    };
    return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b)};
}

void Source(cairo_t* cr, Colour c, double alpha)
{
    cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, alpha);
}

void FillRect(cairo_t* cr, double x, double y, double w, double h, Colour c, double alpha)
{
    Source(cr, c, alpha);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
}

// In cairo, y is the baseline of the text, not its top. Showing text moves the current point by
// the text's advance, and that point gives the returned x.
double Text(cairo_t* cr, double x, double y, const std::string& text, double size, Colour c,
            bool bold)
{
    cairo_select_font_face(cr, Font, CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    Source(cr, c);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, text.c_str());
    double endX = 0.0, endY = 0.0;
    cairo_get_current_point(cr, &endX, &endY);
    return endX;
}

// Measures with the same face, weight and size that Text then draws with; if one changes, the
// other must follow. With right at 170 and an advance of 50, the text starts at 120.
void TextLeftOf(cairo_t* cr, double right, double y, const std::string& text, double size, Colour c)
{
    cairo_select_font_face(cr, Font, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    Text(cr, right - extents.x_advance, y, text, size, c);
}

std::string Format(const char* format, double value)
{
    // Longer output is cut to 63 characters. The format must take exactly one double.
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

} // namespace TimelinePaint
