#include "host/terminal/plane_glyphs.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "host/terminal/program_screens.h"
#include "host/terminal/terminal_frame.h"
#include "pc98/display.h"
#include "pc98/memory.h"
#include "screen/graphic_plane.h"
#include "screen/test_machine.h"

namespace host {
namespace {

constexpr int kGlyphColour = 11, kOther = 5;

class PlaneGlyphs : public ::testing::Test {
 protected:
  void SetUp() override {
    std::setlocale(LC_ALL, "C.UTF-8");
    ResetMachineAndApp();
    pc98::Display().graphicOn = true;
    pc98::Display().analogue = true;
    SetAppPalette();
    SetPalette(kOther, 15, 0, 15);
  }
  static Image Layer() {
    Image layer;
    DrawGraphicLayer(pc98::Display(), layer);
    return layer;
  }
  static Rgb Colour(int index) { return GraphicColour(pc98::Display(), static_cast<uint8_t>(index)); }
  static void PutText(int col, int row, uint16_t code) {
    uint16_t offset = static_cast<uint16_t>((row * 80 + col) * 2);
    pc98::PokeWord(pc98::kTextCodeSegment, offset, code);
    pc98::PokeWord(pc98::kTextAttrSegment, offset, 0x00E1);
  }
};

struct DrawnCase {
  const char* sjis;
  const char* text;
  uint16_t x, y;
  bool bold;
};

// The program's own drawing, plain and bold, at offsets within the first
// cell: the frame shows the character in its two cells.
TEST_F(PlaneGlyphs, CharacterDrawnOnThePlaneShowsAsItself) {
  const DrawnCase cases[] = {
      {"\x8A\xBF", "\xE6\xBC\xA2", 16, 32, false},   // 漢
      {"\x8A\xBF", "\xE6\xBC\xA2", 16, 32, true},
      {"\x82\x6A", "\xEF\xBC\xAB", 27, 0, true},     // Ｋ, as the title
      {"\x82\xA0", "\xE3\x81\x82", 101, 48, false},  // あ
      {"\x82\xA0", "\xE3\x81\x82", 7, 384, true},
      {"\x82\x96", "\xEF\xBD\x96", 606, 160, true},  // ｖ
  };
  for (const DrawnCase& c : cases) {
    SetUp();
    DrawFontText(c.sjis, c.x, c.y, kGlyphColour | (c.bold ? kBoldStyle : 0));
    int col = c.x / 8, row = c.y / 16;
    std::vector<PlaneGlyph> found = FindPlaneGlyphs(Layer());
    ASSERT_EQ(found.size(), 1u) << c.x << "," << c.y;
    EXPECT_EQ(found[0].col, col);
    EXPECT_EQ(found[0].row, row);
    EXPECT_EQ(found[0].text, c.text);

    GraphicCells graphics;
    TermFrame frame = BuildFrame(pc98::Display(), graphics);
    EXPECT_EQ(frame.at(col, row).text, c.text) << c.x << "," << c.y;
    EXPECT_EQ(frame.at(col, row).fg, Colour(kGlyphColour));
    EXPECT_EQ(frame.at(col, row).bg, Colour(0));
    EXPECT_EQ(frame.at(col + 1, row).text, "");
    EXPECT_EQ(frame.at(col + 1, row).bg, Colour(0));
  }
}

struct SymbolsCase {
  const char* what;
  void (*draw)();
};

// Drawing that is no character on its own stays the cells' symbols.
TEST_F(PlaneGlyphs, OtherDrawingStaysSymbols) {
  const SymbolsCase cases[] = {
      {"boxes in a colour", [] {
         FillBox(40, 20, 46, 28, kGlyphColour);
         FillBox(48, 18, 50, 30, kGlyphColour);
       }},
      {"a glyph crossed in its own colour", [] {
         DrawFontText("\x8A\xBF", 40, 16, kGlyphColour | kBoldStyle);
         DrawLine(40, 24, 60, 24, kGlyphColour);
       }},
      {"a glyph crossed in another colour", [] {
         DrawFontText("\x8A\xBF", 40, 16, kGlyphColour | kBoldStyle);
         FillBox(44, 16, 45, 31, kOther);
       }},
      {"a glyph with a dot beside it", [] {
         DrawFontText("\x82\xA0", 40, 16, kGlyphColour);
         FillBox(54, 17, 54, 17, kGlyphColour);
       }},
      {"a glyph between text rows", [] {
         DrawFontText("\x8A\xBF", 40, 20, kGlyphColour);
       }},
  };
  for (const SymbolsCase& c : cases) {
    SetUp();
    c.draw();
    std::vector<PlaneGlyph> found = FindPlaneGlyphs(Layer());
    EXPECT_TRUE(found.empty()) << c.what << ": " << (found.empty() ? "" : found[0].text);
    GraphicCells graphics;
    TermFrame frame = BuildFrame(pc98::Display(), graphics);
    EXPECT_TRUE(frame.cells == graphics.cells()) << c.what;
  }
}

// Text over one of the two cells: the text shows, the other cell keeps
// its symbol.
TEST_F(PlaneGlyphs, TextOverTheCellsKeepsThemText) {
  for (int textCol : {5, 6}) {
    SetUp();
    DrawFontText("\x8A\xBF", 43, 16, kGlyphColour | kBoldStyle);
    PutText(textCol, 1, 'A');
    ASSERT_EQ(FindPlaneGlyphs(Layer()).size(), 1u);
    GraphicCells graphics;
    TermFrame frame = BuildFrame(pc98::Display(), graphics);
    int other = textCol == 5 ? 6 : 5;
    EXPECT_EQ(frame.at(textCol, 1).text, "A");
    EXPECT_EQ(frame.at(other, 1), graphics.cells()[80 + other]) << textCol;
  }
}

TEST_F(PlaneGlyphs, PatternOfTheText) {
  const pc98::Pattern16* p = GlyphPattern("\xE6\xBC\xA2");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(*p, pc98::JisPattern(0x34, 0x41));
  const pc98::Pattern16* spaced = GlyphPattern("\xE6\xBC\xA2 ");
  EXPECT_EQ(spaced, p);
  EXPECT_EQ(GlyphPattern("A"), nullptr);
  EXPECT_EQ(GlyphPattern("\xE2\x96\x80"), nullptr);  // a half block: no character of the font
}

// The main screen of the graphic look as the terminal shows it: the
// title's characters in row 1 where the program draws them.
TEST(PlaneGlyphsOfTheProgram, MainScreenShowsItsTitle) {
  std::setlocale(LC_ALL, "C.UTF-8");
  TermFrame frame;
  std::vector<PlaneGlyph> glyphs;
  ASSERT_TRUE(ShowProgramScreen(ProgramScreen::Main, [&] {
    GraphicCells graphics;
    frame = BuildFrame(pc98::Display(), graphics);
    glyphs = graphics.glyphs();
  }));
  // The title alone: no frame, bevel or lamp is taken for a character.
  ASSERT_EQ(glyphs.size(), 4u);
  for (size_t i = 0; i < glyphs.size(); ++i) {
    EXPECT_EQ(glyphs[i].row, 0);
    EXPECT_EQ(glyphs[i].col, static_cast<int>(3 + 2 * i));
  }
  std::string row;
  for (int col = 3; col < 11; ++col) row += frame.at(col, 0).text;
  EXPECT_EQ(row, "\xEF\xBC\xAB\xEF\xBC\xB8\xEF\xBD\x83\xEF\xBD\x96");  // ＫＸｃｖ
  EXPECT_EQ(frame.at(3, 0).fg, frame.at(9, 0).fg);
  EXPECT_NE(frame.at(3, 0).fg, frame.at(3, 0).bg);
}

}  // namespace
}  // namespace host
