// GLU's header as each system ships it, for the layers that call GLU: after
// epoxy, which stands in for the GL header GLU would include, and on Windows
// with the calling-convention name its header takes from windows.h, which
// the drawing code does not otherwise need.
// Does not: load GL functions (epoxy does) or wrap any call.
#pragma once

#include <epoxy/gl.h>

#if defined(_WIN32) && !defined(CALLBACK)
#define CALLBACK __stdcall // as windows.h defines it, should it come later
#endif
#include <GL/glu.h>
