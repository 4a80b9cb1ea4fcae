#include "host/terminal/kept_structure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "host/terminal/program_screens.h"
#include "host/terminal/symbol_raster.h"
#include "host/terminal/terminal_frame.h"
#include "pc98/display.h"

namespace host {
namespace {

const Rgb kGrey{102, 102, 102}, kLight{187, 187, 187}, kNearGrey{130, 130, 130};

// An image all grey but for `pixels` of cell (3, 1) in `colour`.
Image WithPixels(const std::vector<std::pair<int, int>>& pixels, Rgb colour = kLight) {
  Image image;
  std::fill(image.pixels.begin(), image.pixels.end(), kGrey);
  for (auto [x, y] : pixels) image.at(3 * kCellWidth + x, kCellHeight + y) = colour;
  return image;
}

std::vector<std::pair<int, int>> Row(int y, int x0 = 0, int x1 = 8) {
  std::vector<std::pair<int, int>> p;
  for (int x = x0; x < x1; ++x) p.push_back({x, y});
  return p;
}

std::vector<std::pair<int, int>> Column(int x, int y0 = 0, int y1 = 16) {
  std::vector<std::pair<int, int>> p;
  for (int y = y0; y < y1; ++y) p.push_back({x, y});
  return p;
}

std::vector<std::pair<int, int>> operator+(std::vector<std::pair<int, int>> a,
                                           const std::vector<std::pair<int, int>>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(KeptStructure, LineKeptWhereItWas) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> exact, rendered;
    Rgb renderedColour;
    int cells, kept;
  } cases[] = {
      {"the same line", Row(3), Row(3), kLight, 1, 1},
      {"no line", Row(3), {}, kLight, 1, 0},
      {"two rows down", Row(3), Row(5), kLight, 1, 1},
      {"two rows up", Row(3), Row(1), kLight, 1, 1},
      {"three rows down", Row(3), Row(6), kLight, 1, 0},
      {"one column across", Column(2), Column(3), kLight, 1, 1},
      {"two columns across", Column(2), Column(4), kLight, 1, 0},
      {"in another colour that stands out", Row(3), Row(3), Rgb{0, 0, 0}, 1, 1},
      {"in a colour too close to the ground", Row(3), Row(3), kNearGrey, 1, 0},
      {"8 of 10 pixels near", Row(3, 0, 8) + Row(9, 0, 2), Row(3), kLight, 1, 1},
      {"7 of 10 pixels near", Row(3, 0, 7) + Row(9, 0, 3), Row(3), kLight, 1, 0},
      {"5 pixels are no structure", Row(3, 0, 5), {}, kLight, 0, 0},
      {"6 pixels are", Row(3, 0, 6), {}, kLight, 1, 0},
  };
  for (const Case& c : cases) {
    Image exact = WithPixels(c.exact);
    KeptStructure k = MeasureKeptStructure(exact, exact, WithPixels(c.rendered, c.renderedColour));
    EXPECT_EQ(k.cells, c.cells) << c.what;
    EXPECT_EQ(k.kept, c.kept) << c.what;
  }
}

TEST(KeptStructure, StructureAgainstTheMainColourOfEachCell) {
  // A cell mostly light with a grey line: the line is the grey.
  std::vector<std::pair<int, int>> all;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x)
      if (y != 12) all.push_back({x, y});
  Image exact = WithPixels(all);
  Image flat = WithPixels(Row(12) + all);
  EXPECT_EQ(MeasureKeptStructure(exact, exact, exact).kept, 1);
  KeptStructure lost = MeasureKeptStructure(exact, exact, flat);
  EXPECT_EQ(lost.cells, 1);
  EXPECT_EQ(lost.kept, 0);
}

TEST(KeptStructure, OnlyBlankCellsCount) {
  Image graphic = WithPixels(Row(3));
  Image exact = graphic;
  exact.at(3 * kCellWidth, kCellHeight + 10) = Rgb{255, 255, 255};  // a text pixel in the cell
  Image flat = WithPixels({});
  KeptStructure k = MeasureKeptStructure(graphic, exact, flat);
  EXPECT_EQ(k.cells, 0);
  EXPECT_EQ(k.Percent(), 100.0);
  KeptStructure blank = MeasureKeptStructure(graphic, graphic, flat);
  EXPECT_EQ(blank.cells, 1);
  EXPECT_EQ(blank.Percent(), 0.0);
}

// The program's own screens as the terminal shows them in the graphic
// look: 80% of the cells with a frame, bevel, rule or lamp keep it.
TEST(KeptStructure, ProgramScreensKeepTheirGraphicLook) {
  for (ProgramScreen screen : kProgramScreens) {
    KeptStructure k;
    ASSERT_TRUE(ShowProgramScreen(screen, [&] {
      Image graphic;
      DrawGraphicLayer(pc98::Display(), graphic);
      GraphicCells graphics;
      k = MeasureKeptStructure(graphic, Composite(), DrawSymbolFrame(BuildFrame(pc98::Display(), graphics)));
    })) << NameOf(screen);
    EXPECT_GT(k.cells, 1000) << NameOf(screen);  // the screen is there, frames and all
    EXPECT_GE(k.Percent(), 80.0) << NameOf(screen) << ": " << k.kept << " of " << k.cells;
  }
}

}  // namespace
}  // namespace host
