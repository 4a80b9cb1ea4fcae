// The symbol and its two colours for one 8 x 16 cell of the graphic layer:
// the symbol whose shape, in the best pair of the cell's colours, differs
// least from the cell, where a lost line or edge costs more than a pixel
// drawn too many, so that frames, bevels, rules and lamps stay where they
// are.
#pragma once

#include <string>
#include <vector>

#include "host/picture/compositor.h"

namespace host {

enum class SymbolSet {
  Full,          // block elements, eighth blocks, quadrants, sextants, shades, box-drawing lines
  LinuxConsole,  // what the console's fonts carry: half and full blocks, shades, box-drawing lines
};

struct SymbolCell {
  const char* text = " ";  // UTF-8, static
  Rgb fg, bg;
  Rgb main;  // the cell's main colour, as MainColour gives it
};

// The cell at (col, row) of `image` as one symbol in two colours; a cell of
// one colour is a space in that colour.
SymbolCell ChooseSymbol(const Image& image, int col, int row, SymbolSet set);

// The colour most pixels of the cell have (the first of those met, row by
// row, on a tie).
Rgb MainColour(const Image& image, int col, int row);

// The symbols `set` may choose, as UTF-8, the space first.
std::vector<std::string> SymbolsOf(SymbolSet set);

// Makes the symbols' shapes now rather than at the first choice; from any
// thread.
void PrepareSymbols();

}  // namespace host
