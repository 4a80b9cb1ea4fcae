// The screen as terminal cells: each of the 80 x 25 cells becomes one
// terminal character with a foreground and background colour; a
// double-byte character takes two columns.
#pragma once

#include <array>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/picture/compositor.h"
#include "host/terminal/terminal_colours.h"
#include "host/terminal/cell_symbols.h"
#include "host/terminal/plane_glyphs.h"

namespace host {

struct TermCell {
  std::string text = " ";  // UTF-8; empty for the second column of a wide character
  Rgb fg{255, 255, 255}, bg{};
  bool operator==(const TermCell&) const = default;
};

struct TermFrame {
  std::vector<TermCell> cells = std::vector<TermCell>(80 * 25);
  bool cursorShown = false;
  int cursorCol = 0, cursorRow = 0;  // 0-based
  bool cursorShort = false;          // the bottom lines only
  TermCell& at(int col, int row) { return cells[row * 80 + col]; }
  const TermCell& at(int col, int row) const { return cells[row * 80 + col]; }
};

// Turns the graphic layer into cells of symbols with colours, and finds the
// characters drawn on it, keeping what it found for the bands of the layer
// that do not change.
class GraphicCells {
 public:
  explicit GraphicCells(SymbolSet set = SymbolSet::Full);

  // Brings the cells, each cell's main colour (the one most of its pixels
  // have) and the characters up to date with the graphic layer of
  // `display`: the rows whose band is drawn from other plane bytes than
  // last time (those of the other page, after a page change), or all rows
  // after a change of the palette or the mode, are drawn and chosen again.
  void Follow(const pc98::DisplayState& display);
  const std::vector<TermCell>& cells() const { return cells_; }
  const std::vector<Rgb>& mains() const { return mains_; }
  const std::vector<PlaneGlyph>& glyphs() const { return glyphs_; }

 private:
  // Which rows' bands are drawn from what they were drawn from last time;
  // what they are drawn from is kept for the next time.
  std::array<bool, pc98::kTextRows> SameBands(const pc98::DisplayState& display);
  void Update(const std::array<bool, pc98::kTextRows>& sameBand);

  SymbolSet set_;
  Image layer_;
  std::vector<TermCell> cells_;
  std::vector<Rgb> mains_;
  std::vector<PlaneGlyph> glyphs_;
  // Cells chosen before, by their pixels, kept from one layer to the next:
  // a box drawn over a screen leaves most of its cells as they were.
  std::unordered_map<std::string, std::pair<TermCell, Rgb>> seen_;
  std::vector<uint8_t> source_;  // empty before the first layer
};

// The frame of the machine's display now: text cells with a visible glyph
// as real characters over the main graphic colour beneath, a character
// drawn on the graphic layer over two blank cells as that character, the
// others as the graphic cells.
TermFrame BuildFrame(const pc98::DisplayState& display, GraphicCells& graphics);

// A cell as a terminal of `depth` shows it: its colours those the terminal
// gives it (terminal_colours.h); without colours, a symbol whose two
// levels are one is a space, as reverse video would draw it in the other.
TermCell ShownCell(const TermCell& cell, ColourDepth depth);

// How the terminal hides, shows and shapes its cursor, in its
// description's own strings. Without shapes (a description that cannot set
// and reset them) the cursor keeps the one it has.
struct CursorForms {
  std::string hide = "\x1b[?25l", show = "\x1b[?25h";
  std::string block, underline;  // blinking, as the PC-9801's
};

// The bytes that turn the terminal showing `before` into showing `after`,
// with the screen's top-left cell at the 1-based terminal position
// (top, left); everything when `full` (after a clear). Colours are the
// nearest the terminal has (terminal_colours.h).
std::string PaintFrame(const TermFrame* before, const TermFrame& after, int top, int left,
                       ColourDepth depth, const CursorForms& cursor = {});

}  // namespace host
