#include "host/terminal/symbol_raster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "pc98/font.h"

namespace host {
namespace {

const Rgb kFg{255, 255, 0}, kBg{0, 0, 128};

// The cell (1, 2) drawn from `text`, as rows of '#' (foreground) and '.'.
std::vector<std::string> Drawn(const std::string& text, bool* drawn = nullptr) {
  Image image;
  bool ok = DrawSymbolCell(TermCell{text, kFg, kBg}, image, 1, 2);
  if (drawn) *drawn = ok;
  std::vector<std::string> rows;
  for (int y = 0; y < kCellHeight; ++y) {
    std::string row;
    for (int x = 0; x < kCellWidth; ++x) {
      Rgb p = image.at(kCellWidth + x, 2 * kCellHeight + y);
      row += p == kFg ? '#' : p == kBg ? '.' : '?';
    }
    rows.push_back(row);
  }
  return rows;
}

// A shape given by the rows and columns it fills.
std::vector<std::string> Filled(int x0, int x1, int y0, int y1) {
  std::vector<std::string> rows(kCellHeight, std::string(kCellWidth, '.'));
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) rows[y][x] = '#';
  return rows;
}

std::vector<std::string> Union(std::vector<std::string> a, const std::vector<std::string>& b) {
  for (int y = 0; y < kCellHeight; ++y)
    for (int x = 0; x < kCellWidth; ++x)
      if (b[y][x] == '#') a[y][x] = '#';
  return a;
}

TEST(SymbolRaster, BlocksAndLinesByTheirGeometry) {
  struct Case {
    const char* text;
    std::vector<std::string> shape;
  } cases[] = {
      {" ", Filled(0, 0, 0, 0)},
      {"\u2588", Filled(0, 8, 0, 16)},                                    // full block
      {"\u2580", Filled(0, 8, 0, 8)},                                     // upper half
      {"\u2584", Filled(0, 8, 8, 16)},                                    // lower half
      {"\u2581", Filled(0, 8, 14, 16)},                                   // lower eighth
      {"\u2587", Filled(0, 8, 2, 16)},                                    // lower seven eighths
      {"\u258C", Filled(0, 4, 0, 16)},                                    // left half
      {"\u258F", Filled(0, 1, 0, 16)},                                    // left eighth
      {"\u2589", Filled(0, 7, 0, 16)},                                    // left seven eighths
      {"\u2590", Filled(4, 8, 0, 16)},                                    // right half
      {"\u2594", Filled(0, 8, 0, 2)},                                     // upper eighth
      {"\u2595", Filled(7, 8, 0, 16)},                                    // right eighth
      {"\u2598", Filled(0, 4, 0, 8)},                                     // quadrant upper left
      {"\u259E", Union(Filled(4, 8, 0, 8), Filled(0, 4, 8, 16))},         // upper right and lower left
      {"\U0001FB00", Filled(0, 4, 0, 5)},                                 // sextant 1
      {"\U0001FB0B", Filled(0, 8, 5, 11)},                                // sextant 3 and 4
      {"\U0001FB3B", Union(Filled(4, 8, 0, 16), Filled(0, 4, 5, 16))},   // sextants 2 to 6
      {"\U0001FB70", Filled(1, 2, 0, 16)},                                // vertical eighth 2
      {"\U0001FB7B", Filled(0, 8, 12, 14)},                               // horizontal eighth 7
      {"\U0001FB7D", Union(Filled(0, 1, 0, 16), Filled(0, 8, 0, 2))},    // left and upper eighth
      {"\U0001FB7F", Union(Filled(7, 8, 0, 16), Filled(0, 8, 14, 16))},  // right and lower eighth
      {"\u2500", Filled(0, 8, 7, 8)},                                     // light line across
      {"\u2503", Filled(3, 5, 0, 16)},                                    // heavy line down
      {"\u250C", Union(Filled(3, 8, 7, 8), Filled(3, 4, 7, 16))},        // light corner
      {"\u253C", Union(Filled(0, 8, 7, 8), Filled(3, 4, 0, 16))},        // light cross
      {"\u2592", {}},                                                     // checked below
  };
  for (const Case& c : cases) {
    if (c.shape.empty()) continue;
    bool drawn = false;
    EXPECT_EQ(Drawn(c.text, &drawn), c.shape) << c.text;
    EXPECT_TRUE(drawn) << c.text;
  }
  std::vector<std::string> medium = Drawn("\u2592");
  int dots = 0;
  for (const std::string& row : medium) dots += static_cast<int>(std::count(row.begin(), row.end(), '#'));
  EXPECT_EQ(dots, 64);
  EXPECT_EQ(medium[0].substr(0, 2), "#.");
  EXPECT_EQ(medium[1].substr(0, 2), ".#");
}

TEST(SymbolRaster, CharacterOfAFontIsNoSymbol) {
  for (const char* text : {"A", "\u3042", "", "\u2580\u2580"}) {
    bool drawn = true;
    EXPECT_EQ(Drawn(text, &drawn), Filled(0, 0, 0, 0)) << text;  // its background only
    EXPECT_FALSE(drawn) << text;
  }
}

// A two-column character is drawn back in the machine's font, in its
// two cells; one the font lacks draws nothing.
TEST(SymbolRaster, WideCharacterInTheFont) {
  const pc98::Pattern16 kanji = pc98::JisPattern(0x34, 0x41);  // \u6F22
  struct Case {
    const char* text;
    bool drawn;
  } cases[] = {{"\u6F22", true}, {"\u6F22 ", true}, {"\u2588", false}, {"A", false}};
  for (const Case& c : cases) {
    TermFrame frame;
    frame.at(10, 3) = TermCell{c.text, kFg, kBg};
    frame.at(11, 3) = TermCell{"", kFg, kBg};
    Image image;
    EXPECT_EQ(DrawWideCharacter(frame.at(10, 3), image, 10, 3), c.drawn) << c.text;
    Image whole = DrawSymbolFrame(frame);
    if (!c.drawn) {
      EXPECT_EQ(image.at(10 * kCellWidth, 3 * kCellHeight), Rgb{}) << c.text;  // untouched
      continue;
    }
    int fg = 0;
    for (int y = 0; y < kCellHeight; ++y)
      for (int x = 0; x < 2 * kCellWidth; ++x) {
        bool on = kanji[2 * y + x / 8] >> (7 - x % 8) & 1;
        fg += on;
        EXPECT_EQ(image.at(10 * kCellWidth + x, 3 * kCellHeight + y), on ? kFg : kBg) << x << "," << y;
        EXPECT_EQ(whole.at(10 * kCellWidth + x, 3 * kCellHeight + y), on ? kFg : kBg) << x << "," << y;
      }
    EXPECT_GT(fg, 20) << c.text;
  }
}

}  // namespace
}  // namespace host
