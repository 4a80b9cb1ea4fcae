// Rows of the image as a PNG file in memory (8-bit RGB, zlib), for the
// iTerm2 inline-image protocol, which takes image files.
#pragma once

#include <string>

#include "host/picture/compositor.h"

namespace host {

// Rows [top, bottom) of `image`, the full width.
std::string EncodePng(const Image& image, int top, int bottom);

}  // namespace host
