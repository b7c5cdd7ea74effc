// The live timeline strip along the bottom of the --edit window, drawn with
// Dear ImGui from a TimelineSource: the music's sections and the bar ruler,
// the waveform, the sync pulses, a lane per scene (its runs, its doubles'
// fades and held values, its Trig ticks), the loop and the playhead. The
// mouse: a click jumps to the nearest beat, a drag on the ruler sets the
// loop, the wheel zooms (the whole piece down to two bars, following the
// playhead). What the mouse asks for is handed back, not done.
// Does not: jump or loop itself (the editor does, between frames), allocate
// while drawing, or draw outside an overlay frame.
#pragma once

#include "authoring/StripDrag.h"
#include "authoring/StripScale.h"
#include "authoring/StripWave.h"
#include "overlay/PlatformOverlay.h"

struct ImDrawList;
struct TimelineSource;

// What the mouse asked for in one overlay frame.
struct StripRequest {
    bool jump = false;
    unsigned jumpMs = 0;
    bool setLoop = false;
    StripLoop loop;
    bool edit = false; // an event dragged: its line rewritten
    StripEdit change;
    unsigned generation = 0; // the script's reading the edit was asked on
};

// Where the playhead and the loop stand.
struct StripState {
    unsigned nowMs = 0;
    bool looping = false;
    unsigned loopStartMs = 0, loopEndMs = 0;
};

class TimelineStrip {
public:
    // Rows of the strip, in pixels.
    // The ruler: the music's sections above, the bar numbers below.
    static constexpr float SectionHeight = 15.0f;
    static constexpr float RulerHeight = 30.0f;
    static constexpr float WaveHeight = 34.0f;
    static constexpr float SyncHeight = 14.0f;
    static constexpr float LaneHeight = 16.0f;
    static constexpr float NamesWidth = 120.0f;

    // Its height for a timeline with this many lanes.
    static float Height(int lanes);
    // The plot's left and right edges in a window this wide.
    static float PlotLeft() { return NamesWidth; }
    static float PlotRight(int windowWidth) { return static_cast<float>(windowWidth) - 8.0f; }

    // Draws the strip over the window's bottom (in an overlay frame).
    StripRequest Draw(const TimelineSource& source, const StripState& state, int windowWidth,
                      int windowHeight);

    int Zoom() const { return zoom; }
    void SetZoom(int level);
    // The view the last Draw used.
    const StripScale& Scale() const { return scale; }
    // The script was read again: the wave is painted again, and a drag under
    // way is dropped (what it picked may be gone).
    void Forget()
    {
        wave.Forget();
        grabbed = StripPick{};
    }
    // Where the lanes begin below the strip's top.
    static float LanesOffset() { return RulerHeight + WaveHeight + SyncHeight; }

private:
    int zoom = 0;
    StripScale scale;
    bool dragging = false;
    float dragFromX = 0.0f;
    StripPick grabbed; // the event being dragged
    float grabFromX = 0.0f;
    // What is under the pointer: an event of the lane it is over, or a pattern
    // switch on the sync row.
    StripPick Pick(const TimelineSource& source, float top) const;
    void DrawDrag(ImDrawList* d, const TimelineSource& source, float top, bool toFrame) const;
    void DrawHover(const TimelineSource& source, StripPick pick) const;
    StripWave wave;
    PlatformOverlayImageHandle waveImage;
    void DrawWave(ImDrawList* d, const TimelineSource& source, float top);
};
