// demo --capture FILE: plays the timeline off-line, frame k at
// floor(k * 1000 / fps) ms after the first, and writes one video file with
// the music as the program would play it, for exactly the video's length.
// Needs no display (draws off-screen then) and opens no sound device. Every
// check that can fail is made before the first frame; Ctrl-C or Escape stop
// early and leave a complete, shorter file. Returns the exit status.
#pragma once

struct Options;

int RunCapture(const Options& options);
