#include "host/terminal/symbol_raster.h"

#include <functional>

#include "host/terminal/plane_glyphs.h"

namespace host {
namespace {

// The code point of a one-character UTF-8 text; 0 for anything else.
char32_t CodePoint(const std::string& s) {
  auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  if (s.size() == 1 && b(0) < 0x80) return b(0);
  if (s.size() == 3 && (b(0) & 0xF0) == 0xE0) return (b(0) & 0x0F) << 12 | (b(1) & 0x3F) << 6 | (b(2) & 0x3F);
  if (s.size() == 4 && (b(0) & 0xF8) == 0xF0)
    return (b(0) & 0x07) << 18 | (b(1) & 0x3F) << 12 | (b(2) & 0x3F) << 6 | (b(3) & 0x3F);
  return 0;
}

using Shape = std::function<bool(int x, int y)>;

// A rectangle of the cell in fractions: columns [x0, x1) of 8, rows
// [y0, y1) of 16.
Shape Rect(int x0, int x1, int y0, int y1) {
  return [=](int x, int y) { return x >= x0 && x < x1 && y >= y0 && y < y1; };
}

// Box-drawing lines: U+2500 to U+254B by the weight of each arm (0 none,
// 1 light, 2 heavy: left, right, up, down), for the lines of one weight.
bool BoxArms(char32_t cp, int arms[4]) {
  struct Entry {
    char32_t light;
    int left, right, up, down;
  };
  static const Entry kEntries[] = {
      {0x2500, 1, 1, 0, 0}, {0x2502, 0, 0, 1, 1}, {0x250C, 0, 1, 0, 1}, {0x2510, 1, 0, 0, 1},
      {0x2514, 0, 1, 1, 0}, {0x2518, 1, 0, 1, 0}, {0x251C, 0, 1, 1, 1}, {0x2524, 1, 0, 1, 1},
      {0x252C, 1, 1, 0, 1}, {0x2534, 1, 1, 1, 0}, {0x253C, 1, 1, 1, 1},
  };
  // The heavy forms of the same lines.
  static const char32_t kHeavy[] = {0x2501, 0x2503, 0x250F, 0x2513, 0x2517, 0x251B,
                                    0x2523, 0x252B, 0x2533, 0x253B, 0x254B};
  for (int i = 0; i < 11; ++i) {
    int weight = cp == kEntries[i].light ? 1 : cp == kHeavy[i] ? 2 : 0;
    if (!weight) continue;
    arms[0] = kEntries[i].left * weight;
    arms[1] = kEntries[i].right * weight;
    arms[2] = kEntries[i].up * weight;
    arms[3] = kEntries[i].down * weight;
    return true;
  }
  return false;
}

// The pixels of a symbol drawn in the foreground colour; empty when the
// code point is not drawn by geometry.
Shape ShapeOf(char32_t cp) {
  if (cp == ' ') return Rect(0, 0, 0, 0);
  if (cp == 0x2580) return Rect(0, 8, 0, 8);
  if (cp >= 0x2581 && cp <= 0x2588) return Rect(0, 8, 16 - 2 * static_cast<int>(cp - 0x2580), 16);
  if (cp >= 0x2589 && cp <= 0x258F) return Rect(0, 8 - static_cast<int>(cp - 0x2588), 0, 16);
  if (cp == 0x2590) return Rect(4, 8, 0, 16);
  if (cp == 0x2591) return [](int x, int y) { return x % 2 == 0 && y % 2 == 0; };
  if (cp == 0x2592) return [](int x, int y) { return (x + y) % 2 == 0; };
  if (cp == 0x2593) return [](int x, int y) { return x % 2 == 0 || y % 2 == 0; };
  if (cp == 0x2594) return Rect(0, 8, 0, 2);
  if (cp == 0x2595) return Rect(7, 8, 0, 16);
  if (cp >= 0x2596 && cp <= 0x259F) {
    // upper left, upper right, lower left, lower right
    static const bool kQuads[10][4] = {{0, 0, 1, 0}, {0, 0, 0, 1}, {1, 0, 0, 0}, {1, 0, 1, 1}, {1, 0, 0, 1},
                                       {1, 1, 1, 0}, {1, 1, 0, 1}, {0, 1, 0, 0}, {0, 1, 1, 0}, {0, 1, 1, 1}};
    const bool* q = kQuads[cp - 0x2596];
    return [=](int x, int y) { return q[(y >= 8) * 2 + (x >= 4)]; };
  }
  if (cp >= 0x1FB00 && cp <= 0x1FB3B) {
    // The sextants in order of their six bits, the two half blocks left out.
    int bits = static_cast<int>(cp - 0x1FB00) + 1;
    if (bits >= 21) ++bits;
    if (bits >= 42) ++bits;
    // Rows of thirds: 0 to 4, 5 to 10, 11 to 15.
    return [=](int x, int y) {
      int third = y * 3 / 16 + (y == 5 ? 1 : 0);
      return (bits >> (third * 2 + (x >= 4))) & 1;
    };
  }
  if (cp >= 0x1FB70 && cp <= 0x1FB75) return Rect(static_cast<int>(cp - 0x1FB70) + 1, static_cast<int>(cp - 0x1FB70) + 2, 0, 16);
  if (cp >= 0x1FB76 && cp <= 0x1FB7B) {
    int top = 2 * (static_cast<int>(cp - 0x1FB76) + 1);
    return Rect(0, 8, top, top + 2);
  }
  if (cp >= 0x1FB7C && cp <= 0x1FB7F) {
    // left and lower, left and upper, right and upper, right and lower
    bool left = cp <= 0x1FB7D, upper = cp == 0x1FB7D || cp == 0x1FB7E;
    Shape side = left ? Rect(0, 1, 0, 16) : Rect(7, 8, 0, 16);
    Shape edge = upper ? Rect(0, 8, 0, 2) : Rect(0, 8, 14, 16);
    return [=](int x, int y) { return side(x, y) || edge(x, y); };
  }
  int arms[4];
  if (BoxArms(cp, arms)) {
    return [=](int x, int y) {
      auto across = [&](int w) { return y >= 7 && y < 7 + w; };  // a horizontal arm's rows
      auto along = [&](int w) { return x >= 3 && x < 3 + w; };   // a vertical arm's columns
      return (arms[0] && across(arms[0]) && x <= 3 + arms[0] - 1) || (arms[1] && across(arms[1]) && x >= 3) ||
             (arms[2] && along(arms[2]) && y <= 7 + arms[2] - 1) || (arms[3] && along(arms[3]) && y >= 7);
    };
  }
  return nullptr;
}

}  // namespace

bool DrawSymbolCell(const TermCell& cell, Image& image, int col, int row) {
  Shape shape = ShapeOf(CodePoint(cell.text));
  for (int y = 0; y < kCellHeight; ++y)
    for (int x = 0; x < kCellWidth; ++x)
      image.at(col * kCellWidth + x, row * kCellHeight + y) = shape && shape(x, y) ? cell.fg : cell.bg;
  return shape != nullptr;
}

bool DrawWideCharacter(const TermCell& cell, Image& image, int col, int row) {
  const pc98::Pattern16* p = GlyphPattern(cell.text);
  if (!p || col + 1 >= 80) return false;
  for (int y = 0; y < kCellHeight; ++y)
    for (int x = 0; x < 2 * kCellWidth; ++x)
      image.at(col * kCellWidth + x, row * kCellHeight + y) = (*p)[2 * y + x / 8] >> (7 - x % 8) & 1 ? cell.fg : cell.bg;
  return true;
}

Image DrawSymbolFrame(const TermFrame& frame) {
  Image image;
  for (int row = 0; row < 25; ++row) {
    for (int col = 0; col < 80; ++col) {
      const TermCell& cell = frame.at(col, row);
      bool wide = col + 1 < 80 && frame.at(col + 1, row).text.empty();
      if (wide && DrawWideCharacter(cell, image, col, row)) {
        ++col;
        continue;
      }
      DrawSymbolCell(cell, image, col, row);
    }
  }
  return image;
}

}  // namespace host
