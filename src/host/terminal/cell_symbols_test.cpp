#include "host/terminal/cell_symbols.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "host/terminal/kept_structure.h"
#include "host/terminal/program_screens.h"
#include "host/terminal/symbol_raster.h"
#include "pc98/display.h"

namespace host {
namespace {

const Rgb kGrey{102, 102, 102}, kLight{187, 187, 187}, kDark{51, 51, 51}, kGreen{0, 255, 0};

Image Filled(Rgb colour) {
  Image image;
  std::fill(image.pixels.begin(), image.pixels.end(), colour);
  return image;
}

bool SameCell(const Image& a, const Image& b, int col, int row) {
  for (int y = 0; y < kCellHeight; ++y)
    for (int x = 0; x < kCellWidth; ++x)
      if (a.at(col * kCellWidth + x, row * kCellHeight + y) != b.at(col * kCellWidth + x, row * kCellHeight + y))
        return false;
  return true;
}

TEST(CellSymbols, EverySymbolDrawnIsChosenBackExactly) {
  for (SymbolSet set : {SymbolSet::Full, SymbolSet::LinuxConsole}) {
    for (const std::string& text : SymbolsOf(set)) {
      Image exact = Filled(kGrey);
      ASSERT_TRUE(DrawSymbolCell(TermCell{text, kLight, kGrey}, exact, 5, 7)) << text;
      SymbolCell chosen = ChooseSymbol(exact, 5, 7, set);
      Image back = Filled(kGrey);
      ASSERT_TRUE(DrawSymbolCell(TermCell{chosen.text, chosen.fg, chosen.bg}, back, 5, 7)) << chosen.text;
      EXPECT_TRUE(SameCell(exact, back, 5, 7)) << text << " came back as " << chosen.text;
    }
  }
}

TEST(CellSymbols, MainColourIsTheMostCommonNotTheMean) {
  Image image = Filled(kGreen);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) image.at(x, y) = kDark;  // 48 dark, 80 green
  EXPECT_EQ(MainColour(image, 0, 0), kGreen);
  for (int y = 6; y < 8; ++y)
    for (int x = 0; x < 8; ++x) image.at(x, y) = kDark;  // 64 each: the first met
  EXPECT_EQ(MainColour(image, 0, 0), kDark);
  EXPECT_EQ(MainColour(image, 1, 0), kGreen);
  // The symbol chosen carries the same main colour.
  EXPECT_EQ(ChooseSymbol(image, 0, 0, SymbolSet::Full).main, kDark);
  EXPECT_EQ(ChooseSymbol(image, 1, 0, SymbolSet::Full).main, kGreen);
}

// Cell (2, 3) grey with `pixels` in the given colours.
Image Cell(const std::vector<std::pair<Rgb, std::vector<std::pair<int, int>>>>& parts) {
  Image image = Filled(kGrey);
  for (const auto& [colour, pixels] : parts)
    for (auto [x, y] : pixels) image.at(2 * kCellWidth + x, 3 * kCellHeight + y) = colour;
  return image;
}

std::vector<std::pair<int, int>> Rect(int x0, int x1, int y0, int y1) {
  std::vector<std::pair<int, int>> p;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) p.push_back({x, y});
  return p;
}

TEST(CellSymbols, LinesAndLampsKeptWhereTheyAre) {
  struct Case {
    const char* what;
    Image exact;
    bool console;  // kept by the console's symbols too: the light lines through the centre
  };
  std::vector<Case> cases;
  for (int y = 0; y < kCellHeight; ++y)
    cases.push_back({"a rule across", Cell({{kLight, Rect(0, 8, y, y + 1)}}), y >= 5 && y <= 9});
  for (int x = 0; x < kCellWidth; ++x)
    cases.push_back({"a rule down", Cell({{kDark, Rect(x, x + 1, 0, 16)}}), x >= 2 && x <= 4});
  cases.push_back({"a frame's corner", Cell({{kLight, Rect(0, 8, 0, 1)}, {kLight, Rect(0, 1, 0, 16)}}), false});
  cases.push_back({"a bevel's corner", Cell({{kLight, Rect(0, 7, 0, 1)}, {kDark, Rect(7, 8, 0, 16)}}), false});
  cases.push_back({"a lamp",
                   Cell({{kDark, Rect(0, 8, 4, 5)}, {kGreen, Rect(1, 8, 6, 10)}, {kLight, Rect(0, 8, 11, 12)}}),
                   false});
  for (SymbolSet set : {SymbolSet::Full, SymbolSet::LinuxConsole}) {
    for (const Case& c : cases) {
      if (set == SymbolSet::LinuxConsole && !c.console) continue;
      SymbolCell chosen = ChooseSymbol(c.exact, 2, 3, set);
      Image rendered = Filled(kGrey);
      DrawSymbolCell(TermCell{chosen.text, chosen.fg, chosen.bg}, rendered, 2, 3);
      KeptStructure k = MeasureKeptStructure(c.exact, c.exact, rendered);
      EXPECT_EQ(k.cells, 1) << c.what;
      EXPECT_EQ(k.kept, 1) << c.what << " as " << chosen.text;
    }
  }
}

// The console's fonts: half and full blocks, shades, box-drawing lines.
bool ConsoleCarries(const std::string& text) {
  static const std::set<std::string> kBlocks = {" ", "\u2580", "\u2584", "\u2588", "\u258C", "\u2590",
                                                "\u2591", "\u2592", "\u2593"};
  if (kBlocks.count(text)) return true;
  // U+2500 to U+257F: E2 94 80 to E2 95 BF.
  return text.size() == 3 && text[0] == '\xE2' && (text[1] == '\x94' || text[1] == '\x95');
}

TEST(CellSymbols, LinuxConsoleSetUsesOnlyWhatItsFontsCarry) {
  std::vector<std::string> console = SymbolsOf(SymbolSet::LinuxConsole);
  for (const std::string& text : console) EXPECT_TRUE(ConsoleCarries(text)) << text;
  EXPECT_LT(console.size(), SymbolsOf(SymbolSet::Full).size());
  std::set<std::string> used;
  ASSERT_TRUE(ShowProgramScreen(ProgramScreen::Main, [&] {
    Image graphic;
    DrawGraphicLayer(pc98::Display(), graphic);
    for (int row = 0; row < 25; ++row)
      for (int col = 0; col < 80; ++col) used.insert(ChooseSymbol(graphic, col, row, SymbolSet::LinuxConsole).text);
  }));
  for (const std::string& text : used) EXPECT_TRUE(ConsoleCarries(text)) << text;
  EXPECT_GT(used.size(), 2u);  // more than spaces and one block: the screen's lines are drawn
}

}  // namespace
}  // namespace host
