// Terminal cells drawn back to pixels the way a terminal draws its block
// and box-drawing symbols: by their geometry, each cell 8 x 16 pixels in
// its two colours. What the terminal shows, to compare with the exact
// image.
#pragma once

#include "host/picture/compositor.h"
#include "host/terminal/terminal_frame.h"

namespace host {

// Draws `cell` into the cell at (col, row) of `image`; false, with the
// cell filled in its background colour, when its text is no symbol drawn
// by geometry (a character of a font).
bool DrawSymbolCell(const TermCell& cell, Image& image, int col, int row);

// Draws the two-column character of `cell` into the cells (col, row) and
// (col + 1, row) of `image` in the machine's font, in its colours; false,
// drawing nothing, when the font has no such character.
bool DrawWideCharacter(const TermCell& cell, Image& image, int col, int row);

// Every cell of `frame` by DrawSymbolCell, a wide character by
// DrawWideCharacter.
Image DrawSymbolFrame(const TermFrame& frame);

}  // namespace host
