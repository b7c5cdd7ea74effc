// How a lower layer shows an error the user must see: a callback that the
// application hands down when it builds the object. The application's box
// has the caption "Error" and the error icon; tools and tests pass their own.
// Does not: decide the text; each caller words its own message.
#pragma once

#include <functional>

using ErrorBox = std::function<void(const char* text)>;
