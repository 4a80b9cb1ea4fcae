#include "host/terminal/kept_structure.h"

#include <cstdlib>

#include "host/terminal/cell_symbols.h"

namespace host {
namespace {

constexpr int kCols = kScreenWidth / kCellWidth, kRows = kScreenHeight / kCellHeight;
constexpr int kStructurePixels = 6;
constexpr int kLevels = 40;
constexpr int kAcross = 1, kDown = 2;

bool Off(Rgb c, Rgb main) {
  return std::abs(c.r - main.r) > kLevels || std::abs(c.g - main.g) > kLevels || std::abs(c.b - main.b) > kLevels;
}

// The cell's structure pixels.
struct Structure {
  bool at[kCellHeight][kCellWidth] = {};
  int count = 0;
};

Structure StructureOf(const Image& image, int col, int row) {
  Structure s;
  Rgb main = MainColour(image, col, row);
  for (int y = 0; y < kCellHeight; ++y)
    for (int x = 0; x < kCellWidth; ++x)
      if (Off(image.at(col * kCellWidth + x, row * kCellHeight + y), main)) {
        s.at[y][x] = true;
        ++s.count;
      }
  return s;
}

bool CellsAgree(const Image& a, const Image& b, int col, int row) {
  for (int y = 0; y < kCellHeight; ++y)
    for (int x = 0; x < kCellWidth; ++x)
      if (a.at(col * kCellWidth + x, row * kCellHeight + y) != b.at(col * kCellWidth + x, row * kCellHeight + y))
        return false;
  return true;
}

bool Near(const Structure& s, int x, int y) {
  for (int dy = -kDown; dy <= kDown; ++dy)
    for (int dx = -kAcross; dx <= kAcross; ++dx) {
      int xx = x + dx, yy = y + dy;
      if (xx >= 0 && xx < kCellWidth && yy >= 0 && yy < kCellHeight && s.at[yy][xx]) return true;
    }
  return false;
}

}  // namespace

KeptStructure MeasureKeptStructure(const Image& graphic, const Image& exact, const Image& rendered) {
  KeptStructure result;
  for (int row = 0; row < kRows; ++row) {
    for (int col = 0; col < kCols; ++col) {
      if (!CellsAgree(graphic, exact, col, row)) continue;  // text or the cursor drawn here
      Structure want = StructureOf(exact, col, row);
      if (want.count < kStructurePixels) continue;
      Structure got = StructureOf(rendered, col, row);
      int near = 0;
      for (int y = 0; y < kCellHeight; ++y)
        for (int x = 0; x < kCellWidth; ++x) near += want.at[y][x] && Near(got, x, y);
      ++result.cells;
      if (near * 5 >= want.count * 4) ++result.kept;
    }
  }
  return result;
}

}  // namespace host
