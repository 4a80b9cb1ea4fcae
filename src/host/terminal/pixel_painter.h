// The compositor's image in the terminal through a graphics protocol,
// pixel for pixel: the bytes that turn what the terminal shows into the
// new image.
//
// kitty and iTerm2 place an image over a given number of cells, so each
// text row (16 pixel rows) is its own image, scaled onto its 80 cells,
// and only the rows that changed are sent again. A sixel picture keeps its
// pixels whatever the cell size: a band of changed rows lands in its place
// only where the terminal's cells are 16 pixels high (it tells so), and
// elsewhere sixel sends the whole image on every change.
#pragma once

#include <string>

#include "host/picture/compositor.h"

namespace host {

enum class PixelProtocol { Sixel, Kitty, Iterm2 };

// The bytes that turn the terminal showing `before` (null: nothing yet)
// into showing `after`, with the image's top-left at the 1-based cell
// (top, left); empty when nothing changed. `cells16` (sixel): the
// terminal's cells are 16 pixels high, so changed rows go as bands.
std::string PaintPixels(PixelProtocol protocol, const Image* before, const Image& after, int top, int left,
                        bool cells16 = false);

// Removes every image the protocol keeps apart from the cells (kitty).
std::string ClearPixels(PixelProtocol protocol);

}  // namespace host
