// A time of the timeline as the authoring overlay writes it, m:ss.mmm
// (minutes, seconds, milliseconds), in a few bytes of its own: it is written
// while the overlay draws, where nothing is allocated.
// Does not: write bars and beats, or draw.
#pragma once

struct ClockText {
    explicit ClockText(unsigned ms);
    char text[16]; // the longest time, 71582:47.295, and its end
};
