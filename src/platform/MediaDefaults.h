// The presentation's media format, named once: the picture size everything
// is laid out for (the window's and the video's size unless asked
// otherwise), and the rate and channels the music is played, decoded and
// encoded at.
// Does not: choose a size for a run (the options do) or open any device.
#pragma once

constexpr int DefaultPictureWidth = 800;
constexpr int DefaultPictureHeight = 600;

constexpr int MusicSampleRate = 44100;
constexpr int MusicChannels = 2;
