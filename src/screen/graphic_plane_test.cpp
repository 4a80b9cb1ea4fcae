/*
 * Draws on the emulated graphic planes and reads palette indexes back pixel by pixel. A shape is
 * checked by counting its colour inside the expected area and again over the whole page, so
 * missing and stray pixels both fail. That needs a page without the colour beforehand, so tests
 * that loop over cases reset the machine before each drawing. The charger mode and BIOS work bytes
 * that drawing can change are read back too.
 */
#include "screen/graphic_plane.h"

#include <gtest/gtest.h>

#include "pc98/font.h"
#include "pc98/ports.h"
#include "screen/jis_code.h"
#include "screen/test_machine.h"

namespace {

class GraphicPlaneTest : public ::testing::Test {
 protected:
  // The display and the settings are globals that outlast a test.
  void SetUp() override { ResetMachineAndApp(); }
};

struct BoxCase {
  int16_t x1, y1, x2, y2;
  int left, top, right, bottom;  // the pixels expected set
};

// The first case takes (700, 500) as (639, 399) and orders it after (600, 350), which leaves 40 x
// 50 = 2000 pixels. The boxes at x 3 to 30 and 5 to 100 begin and end inside a byte, whose other
// pixels must stay clear.
TEST_F(GraphicPlaneTest, FillBoxCornersClampsAndMasks) {
  const BoxCase cases[] = {
      {700, 500, 600, 350, 600, 350, 639, 399},
      {16, 0, 31, 0, 16, 0, 31, 0},
      {17, 0, 18, 0, 17, 0, 18, 0},
      {30, 10, 3, 12, 3, 10, 30, 12},
      {5, 7, 100, 7, 5, 7, 100, 7},
  };
  for (const BoxCase& c : cases) {
    ResetMachineAndApp();
    FillBox(c.x1, c.y1, c.x2, c.y2, 13);
    int inside = (c.right - c.left + 1) * (c.bottom - c.top + 1);
    EXPECT_EQ(CountPixels(c.left, c.top, c.right, c.bottom, 13), inside) << c.x1 << "," << c.y1;
    EXPECT_EQ(CountAllPixels(13), inside) << c.x1 << "," << c.y1;
  }
}

TEST_F(GraphicPlaneTest, FillBoxKeepsOtherColoursOutsideAndErasesToBackground) {
  FillBox(0, 0, 639, 399, 5);
  // Colours 5 (0101) and 10 (1010) share no bit, so every plane has to change inside the box: two
  // are set and two cleared.
  FillBox(10, 10, 20, 20, 10);
  EXPECT_EQ(PixelAt(9, 10), 5);
  EXPECT_EQ(PixelAt(10, 10), 10);
  EXPECT_EQ(PixelAt(21, 20), 5);
  FillBox(0, 0, 639, 399, 0);
  EXPECT_EQ(CountAllPixels(0), 640 * 400);
}

TEST_F(GraphicPlaneTest, FillBoxKeepsBiosCopyAndLeavesChargerOff) {
  FillBox(0, 0, 7, 0, 9);
  EXPECT_EQ(pc98::Display().chargerMode, 0);
  EXPECT_EQ(pc98::Peek(0, 0x0495), 0);
  // The tiles of the last colour stay in the copy: 9 is planes 0 and 3.
  EXPECT_EQ(pc98::Peek(0, 0x0496), 0xFF);
  EXPECT_EQ(pc98::Peek(0, 0x0497), 0x00);
  EXPECT_EQ(pc98::Peek(0, 0x0498), 0x00);
  EXPECT_EQ(pc98::Peek(0, 0x0499), 0xFF);
  // A plain read after drawing sees one plane's bits.
  EXPECT_EQ(pc98::Peek(0xA800, 0), 0xFF);
  EXPECT_EQ(pc98::Peek(0xB000, 0), 0x00);
}

struct LineCase {
  const char* name;
  int16_t x1, y1, x2, y2;
  int left, top, right, bottom;  // expected set; left > right for none
};

TEST_F(GraphicPlaneTest, DrawLineLimits) {
  const LineCase cases[] = {
      {"reversed horizontal", 10, 5, 3, 5, 3, 5, 10, 5},
      {"single point at x 0", 0, 7, 0, 7, 1, 0, 0, 0},
      {"vertical omits its end row", 5, 10, 5, 20, 5, 10, 5, 19},
      {"vertical upwards", 5, 20, 5, 10, 1, 0, 0, 0},
      {"below the screen", 0, 401, 100, 401, 1, 0, 0, 0},
      {"right of the screen", 641, 5, 700, 5, 1, 0, 0, 0},
      {"from x 640", 640, 5, 700, 5, 1, 0, 0, 0},
      {"into the right edge", 600, 5, 700, 5, 600, 5, 639, 5},
      {"from left of the screen", -5, 8, 3, 8, 0, 8, 3, 8},
      {"vertical past the bottom", 7, 395, 7, 900, 7, 395, 7, 399},
  };
  for (const LineCase& c : cases) {
    ResetMachineAndApp();
    DrawLine(c.x1, c.y1, c.x2, c.y2, 6);
    // The bounds are inclusive: the vertical line listed with rows 10 to 19 counts 1 x 10 = 10
    // pixels.
    int expected = c.left > c.right ? 0 : (c.right - c.left + 1) * (c.bottom - c.top + 1);
    EXPECT_EQ(CountAllPixels(6), expected) << c.name;
    if (expected) {
      EXPECT_EQ(CountPixels(c.left, c.top, c.right, c.bottom, 6), expected) << c.name;
    }
    EXPECT_EQ(pc98::Display().chargerMode, 0) << c.name;
  }
}

TEST_F(GraphicPlaneTest, DrawLineLeavesBiosCopyAlone) {
  pc98::Poke(0, 0x0496, 0x5A);
  // Tiles stored as FillBox stores them would turn the marker 5Ah into FFh, since colour 15 has
  // the bit of plane 0.
  DrawLine(0, 0, 100, 0, 15);
  EXPECT_EQ(pc98::Peek(0, 0x0496), 0x5A);
}

// The pattern the character generator serves for a Shift-JIS character.
pc98::Pattern16 PatternOf(const char* sjis) {
  // 82h A0h becomes 24h 22h: (82h - 70h) * 2 - 1 = 23h, one more for a trail from 9Fh up, and A0h
  // - 7Eh = 22h. Both bytes are read unchecked, so the text must hold a double-byte character.
  JisCode j = SjisToJis(static_cast<uint8_t>(sjis[0]), static_cast<uint8_t>(sjis[1]));
  return pc98::JisPattern(j.j1, j.j2);
}

bool PatternPixel(const pc98::Pattern16& p, int col, int row) {
  // Two bytes a row, the left one first, highest bit leftmost: column 9 of row 3 is bit 40h of
  // byte 7.
  return p[static_cast<size_t>(row * 2 + col / 8)] & (0x80 >> (col % 8));
}

// Every pixel of the 16 x 16 square at (x, y) and the two bytes after it
// matches the pattern (optionally bolded); nothing outside it is set.
void ExpectGlyph(const pc98::Pattern16& p, int x, int y, int colour, bool bold) {
  int set = 0;
  for (int row = 0; row < 16; ++row)
    for (int col = 0; col < 16; ++col) {
      bool on = PatternPixel(p, col, row);
      // Bold adds the right-hand neighbour to each pixel; through the modulo, column 15 takes
      // column 0 of the same row.
      if (bold) on = on || PatternPixel(p, (col + 1) % 16, row);
      EXPECT_EQ(PixelAt(x + col, y + row) == colour, on) << "col " << col << " row " << row;
      set += on;
    }
  EXPECT_EQ(CountAllPixels(colour), set);
}

TEST_F(GraphicPlaneTest, DrawFontTextAtByteAndNonByteX) {
  const char* kanji = "\x8A\xBF";  // a kanji with pixels across the square
  pc98::Pattern16 p = PatternOf(kanji);
  // A blank pattern would let ExpectGlyph pass with nothing drawn.
  ASSERT_NE(p, pc98::Pattern16{});
  // At 16 and 0 the glyph covers two bytes a row; at 3 and 7 it is shifted and reaches into a
  // third.
  for (uint16_t x : {16, 3, 0, 7}) {
    ResetMachineAndApp();
    DrawFontText(kanji, x, 40, 11);
    ExpectGlyph(p, x, 40, 11, false);
    EXPECT_EQ(pc98::Display().chargerMode, 0);
    EXPECT_EQ(pc98::Peek(0, 0x0495), 0);
  }
}

TEST_F(GraphicPlaneTest, DrawFontTextThroughPortsWhenThereIsNoWindow) {
  pc98::Poke(0, pc98::kPatternWindowByte, 0x00);
  const char* kana = "\x82\xA0";
  DrawFontText(kana, 101, 7, 4);
  // The expected pattern does not depend on the route, so the ports must give the same pixels as
  // the window.
  ExpectGlyph(PatternOf(kana), 101, 7, 4, false);
  EXPECT_EQ(pc98::Display().cgMode, 0x0A);  // back to access by code
}

TEST_F(GraphicPlaneTest, BoldWrapsColumnZeroIntoColumnFifteen) {
  // A pattern with a pixel in column 0: the box-drawing vertical bar of
  // JIS row 28h has one at its left edge in some fonts; search for any.
  const char* candidates[] = {"\x84\x9F", "\x84\xA0", "\x84\xA5", "\x84\xA6", "\x81\x62", "\x82\x60"};
  const char* chosen = nullptr;
  pc98::Pattern16 p{};
  for (const char* c : candidates) {
    p = PatternOf(c);
    for (int row = 0; row < 16 && !chosen; ++row)
      if (PatternPixel(p, 0, row)) chosen = c;
    // Leaves before p is loaded with the next candidate, so p still belongs to chosen afterwards.
    if (chosen) break;
  }
  ASSERT_NE(chosen, nullptr);
  DrawFontText(chosen, 32, 0, 3 | kBoldStyle);
  ExpectGlyph(p, 32, 0, 3, true);
  for (int row = 0; row < 16; ++row)
    if (PatternPixel(p, 0, row)) {
      EXPECT_EQ(PixelAt(32 + 15, row), 3) << row;
    }
}

TEST_F(GraphicPlaneTest, ClearGraphicPlanesWithAndWithoutCharger) {
  FillBox(0, 0, 639, 399, 15);
  ClearGraphicPlanes(1);
  EXPECT_EQ(CountPixels(0, 0, 639, 199, 0), 640 * 200);
  EXPECT_EQ(CountPixels(0, 200, 639, 399, 15), 640 * 200);
  ClearGraphicPlanes(0);
  EXPECT_EQ(CountAllPixels(0), 640 * 400);
  EXPECT_EQ(pc98::Display().chargerMode, 0);

  pc98::Poke(0, pc98::kGraphicFeatures, 0x04);  // no charger
  FillBox(0, 0, 639, 399, 15);
  ClearGraphicPlanes(0);
  // 15 is 1 + 2 + 4 + 8; with planes 0 to 2 cleared, only 8 remains.
  EXPECT_EQ(CountAllPixels(8), 640 * 400);  // the E000h plane kept
}

TEST_F(GraphicPlaneTest, DrawingReachesTheDrawingPageOnly) {
  // Drawing now goes to page 1. The counts below name their page, as the default would follow the
  // drawing page.
  pc98::Out(0xA6, 1);
  FillBox(0, 0, 15, 0, 7);
  EXPECT_EQ(CountAllPixels(7, 1), 16);
  EXPECT_EQ(CountAllPixels(7, 0), 0);
}

TEST_F(GraphicPlaneTest, AppPaletteFromSettings) {
  pc98::Out(0x6A, 0x01);
  // Three different values, so that swapped colour channels cannot pass.
  App.BackColorR = 1;
  App.BackColorG = 2;
  App.BackColorB = 3;
  SetAppPalette();
  const auto& pal = pc98::Display().palette;
  const struct {
    int index, r, g, b;
  } expected[] = {{0, 1, 2, 3}, {6, 15, 8, 8}, {7, 0, 15, 0}, {8, 0, 0, 0},
                  {9, 3, 3, 3}, {10, 11, 11, 11}, {11, 0, 14, 14}};
  for (const auto& e : expected) {
    EXPECT_EQ(pal[e.index].red, e.r) << e.index;
    EXPECT_EQ(pal[e.index].green, e.g) << e.index;
    EXPECT_EQ(pal[e.index].blue, e.b) << e.index;
  }
}

}  // namespace
