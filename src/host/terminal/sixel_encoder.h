// The image as one sixel picture, exact to the pixel: every one of its
// rows, each pixel in its own colour register (the screen has at most 24
// colours; registers run to 256).
#pragma once

#include <string>

#include "host/picture/compositor.h"

namespace host {

// Sixel colour levels are whole percents: the nearest one to the 8-bit
// channel value `v`. (So a colour can be 1 level off in the terminal; the
// protocol has no finer steps.)
int SixelPercent(uint8_t v);

// DCS ... ST drawing rows [top, bottom) of `image` at the cursor, all
// pixels set (none left transparent).
std::string EncodeSixel(const Image& image, int top, int bottom);

}  // namespace host
