// The authoring overlay's toolkit on this platform: Dear ImGui with its SDL2
// back end (input, display size, timing) and its OpenGL 2 back end
// (drawing), for the window whose GL context is current. Operations:
//   PlatformOverlayStart   make the toolkit's context and both back ends
//   PlatformOverlayStop    take them down again (safe when not started)
//   PlatformOverlayStarted whether it runs
//   PlatformOverlayBegin   a new toolkit frame; ImGui:: calls may follow
//   PlatformOverlayEnd     finish the frame and draw it over the whole
//                          window, leaving every piece of GL state (server
//                          and client) as it found it
//   PlatformMakeOverlayImage  an RGBA picture the toolkit can draw (its
//                          ImTextureID from PlatformOverlayImageId), for
//                          what is costly to draw afresh every frame
//   PlatformWriteOverlayImage replace all of its pixels, leaving the GL
//                          state as it found it
// While started, every window event also goes to the toolkit (mouse, wheel,
// keys, text), buttons and keys at most one change of each a frame, so that
// none is lost at a low frame rate; keys reach the program's own keyboard as
// well, except those typed while one of the toolkit's text fields has the
// keyboard, which are the field's alone.
// Does not: decide what is drawn (the authoring room does), save a settings
// file, or draw into what the present hook records (call it after).
#pragma once

#include <cstdint>
#include <memory>

// False, with the reason on stderr, when there is no window with a context.
bool PlatformOverlayStart();
void PlatformOverlayStop();
bool PlatformOverlayStarted();
void PlatformOverlayBegin();
void PlatformOverlayEnd();

struct PlatformOverlayImage;
struct PlatformOverlayImageCloser {
    void operator()(PlatformOverlayImage* image) const;
};
// Its texture goes with it: free it while the context that made it is current.
using PlatformOverlayImageHandle =
    std::unique_ptr<PlatformOverlayImage, PlatformOverlayImageCloser>;

// Null without a current GL context.
PlatformOverlayImageHandle PlatformMakeOverlayImage(int width, int height);
// pixels: width * height of them, RGBA in bytes, the top row first.
void PlatformWriteOverlayImage(PlatformOverlayImage* image, const std::uint32_t* pixels);
int PlatformOverlayImageWidth(const PlatformOverlayImage* image);
int PlatformOverlayImageHeight(const PlatformOverlayImage* image);
void* PlatformOverlayImageId(const PlatformOverlayImage* image);
