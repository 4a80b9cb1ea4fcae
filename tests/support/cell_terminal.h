// A small terminal for the tests of the symbol display: it knows cursor
// positioning, the SGR pens in every form kxcv writes and UTF-8 text one
// or two columns wide, and keeps each cell's character and pen. Other
// sequences and control strings are passed over.
#pragma once

#include <string>
#include <vector>

struct CellPen {
  // A palette index (the 16-colour forms as 0 to 15, the console's
  // bright ones as bold with 0 to 7), or -1 with the 24-bit colour in rgb.
  int fg = -1, bg = -1;
  int fgRgb = -1, bgRgb = -1;  // 0xRRGGBB for index -1; -1: the default
  bool bold = false, reverse = false;
};

struct TermCellSeen {
  std::string text;  // one character; empty for the second column of a wide one
  CellPen pen;
  bool written = false;
};

class CellTerminal {
 public:
  CellTerminal(int cols, int rows);
  void Feed(const std::string& bytes);
  const TermCellSeen& at(int col, int row) const { return cells_[row * cols_ + col]; }  // 0-based

 private:
  void Csi(const std::string& params, char final);
  void Put(const std::string& character);

  int cols_, rows_;
  int row_ = 0, col_ = 0;
  CellPen pen_;
  std::vector<TermCellSeen> cells_;
};

// Whether a pen's colour is a grey of the terminal: black, white and the
// greys between of the 16, of the 256 (cube and ramp) or at 24 bits.
bool IsTerminalGrey(int index, int rgb);
