// The presentation's media format, named once: the picture size everything
// is laid out for (the window's and the video's size unless asked
// otherwise), the 4:3 shape the picture keeps at any size, the frame rate a
// run steps at when nothing else paces it, and the rate and channels the
// music is played, decoded and encoded at.
// Does not: choose a size or rate for a run (the options do) or open any
// device.
#pragma once

constexpr int DefaultPictureWidth = 800;
constexpr int DefaultPictureHeight = 600;

// The picture's shape, width to height.
constexpr int PictureShapeWidth = 4;
constexpr int PictureShapeHeight = 3;
static_assert(DefaultPictureWidth * PictureShapeHeight == DefaultPictureHeight * PictureShapeWidth,
              "the default size has the picture's shape");

struct PictureFit {
    int width = 0;
    int height = 0;
};
// The largest area of the picture's shape that fits width by height pixels.
constexpr PictureFit FitPicture(int width, int height)
{
    const long w = width, h = height;
    if (w * PictureShapeHeight >= h * PictureShapeWidth)
        return {static_cast<int>(h * PictureShapeWidth / PictureShapeHeight), height};
    return {width, static_cast<int>(w * PictureShapeHeight / PictureShapeWidth)};
}

// Frames a second where no display or option paces a run, and what a frame
// then lasts.
constexpr int DefaultFrameRate = 60;
constexpr double DefaultFrameMs = 1000.0 / DefaultFrameRate;

constexpr int MusicSampleRate = 44100;
constexpr int MusicChannels = 2;
