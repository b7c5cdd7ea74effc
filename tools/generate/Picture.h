// A picture the generator draws with cairo and writes as a PNG file, and the
// centred line of text that every picture with words in it uses.
// Does not: decide what any picture shows (Pictures.cpp, Captions.cpp do).
#pragma once

#include <cairo.h>
#include <string>

class Picture {
public:
    Picture(int w, int h, bool alpha);
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    // Drawing in the 640 by 480 screen space, y down, for pictures that are
    // stretched over the whole screen: circles stay round on a 4:3 screen.
    void UseScreenSpace() { cairo_scale(cr, width / 640.0, height / 480.0); }

    // Prints what failed and returns false when the file cannot be written.
    bool Save(const std::string& path);

    // Direct pixel access for noise-like pictures: 0xAARRGGBB.
    void Pixels(unsigned (*shade)(int x, int y, void* user), void* user);

    int width;
    int height;
    cairo_surface_t* surface;
    cairo_t* cr;
};

// Adds a line of text to the current path, centred on (x, y), in DejaVu Sans
// of the given size, shrunk when it would be wider than maxWidth.
void CentredTextPath(cairo_t* cr, const char* text, double size, double x, double y, bool bold,
                     double maxWidth);

// The same line drawn in the current source.
void Text(cairo_t* cr, const char* text, double size, double x, double y, bool bold,
          double maxWidth = 496);
