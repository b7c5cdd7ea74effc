// The generator's cairo pictures and their text.
#include "Picture.h"

#include <cstdio>

// Wraps a cairo image and its drawing context, which live and die with the Picture, and offers
// text centred on a point. Drawing goes through the context or, pixel by pixel, through Pixels;
// Save then writes a PNG. The text functions work on whatever context they are given.
Picture::Picture(int w, int h, bool alpha)
    : width(w), height(h),
      surface(cairo_image_surface_create(alpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, w, h)),
      cr(cairo_create(surface))
{
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GOOD);
}

Picture::~Picture()
{
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

bool Picture::Save(const std::string& path)
{
    cairo_surface_flush(surface);
    if (cairo_surface_write_to_png(surface, path.c_str()) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "generate: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

void Picture::Pixels(unsigned (*shade)(int x, int y, void* user), void* user)
{
    // Cairo must finish its own drawing before the pixels are touched directly, and be told
    // afterwards that they changed, or it may use stale content.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        // The stride is in bytes and may exceed the row's pixels, so rows are found from it and
        // not from width.
        auto* row = reinterpret_cast<unsigned*>(data + y * stride);
        for (int x = 0; x < width; ++x)
            row[x] = shade(x, y, user);
    }
    cairo_surface_mark_dirty(surface);
}

namespace {

// Selects the font and moves to where the line must start.
void MoveToCentred(cairo_t* cr, const char* text, double size, double x, double y, bool bold,
                   double maxWidth)
{
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text, &extents);
    if (extents.width > maxWidth) {
        // Shrinks text that is too wide in proportion: size 40 measuring 400 against a limit of
        // 300 becomes 30. The new size needs new extents.
        cairo_set_font_size(cr, size * maxWidth / extents.width);
        cairo_text_extents(cr, text, &extents);
    }
    // The bearings lead from the text's origin to the corner of its ink, so subtracting them
    // centres the visible shape rather than the baseline.
    cairo_move_to(cr, x - extents.width / 2 - extents.x_bearing,
                  y - extents.height / 2 - extents.y_bearing);
}

} // namespace

void CentredTextPath(cairo_t* cr, const char* text, double size, double x, double y, bool bold,
                     double maxWidth)
{
    MoveToCentred(cr, text, size, x, y, bold, maxWidth);
    // Adds the outlines to the current path without painting, leaving the fill or stroke to the
    // caller.
    cairo_text_path(cr, text);
}

void Text(cairo_t* cr, const char* text, double size, double x, double y, bool bold,
          double maxWidth)
{
    MoveToCentred(cr, text, size, x, y, bold, maxWidth);
    cairo_show_text(cr, text);
}
