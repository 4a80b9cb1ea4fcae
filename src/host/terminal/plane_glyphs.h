// Characters of the character generator drawn on the graphic plane (the
// main screen's title): a 16 x 16 window of the graphic layer whose pixels
// of one colour are exactly a character's pattern, plain or bold as the
// program draws it, over two cells of one text row. The terminal shows
// such a character as itself; as symbols it cannot be read.
#pragma once

#include <string>
#include <vector>

#include "host/picture/compositor.h"
#include "pc98/font.h"

namespace host {

struct PlaneGlyph {
  int col = 0, row = 0;  // the first of its two cells
  std::string text;      // UTF-8
  Rgb colour;
};

// The characters drawn on `layer`, left to right in each row; none share
// a cell.
std::vector<PlaneGlyph> FindPlaneGlyphs(const Image& layer);
// Those of one text row, 0 to 24: the band of pixels it covers.
std::vector<PlaneGlyph> FindPlaneGlyphs(const Image& layer, int row);

// Builds the font's patterns for the look-up now rather than at the first
// look; from any thread.
void PreparePlaneGlyphs();

// The plain pattern of the character with UTF-8 text `text` (a space after
// it allowed); null when the font has no such character.
const pc98::Pattern16* GlyphPattern(const std::string& text);

}  // namespace host
