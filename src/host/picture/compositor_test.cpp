#include "host/picture/compositor.h"

#include <gtest/gtest.h>

#include "pc98/font.h"
#include "pc98/memory.h"

namespace host {
namespace {

class Compositor : public ::testing::Test {
 protected:
  void SetUp() override {
    pc98::ResetMemory();
    for (uint16_t cell = 0; cell < 2000; ++cell) {
      pc98::PokeWord(pc98::kTextCodeSegment, static_cast<uint16_t>(cell * 2), 0x0020);
      pc98::PokeWord(pc98::kTextAttrSegment, static_cast<uint16_t>(cell * 2), 0x00E1);
    }
  }
  void SetPixel(int page, int x, int y, uint8_t index) {
    for (int p = 0; p < 4; ++p)
      if (index & (1 << p)) d.pages[page][p][y * 80 + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
  }
  void PutCell(int col, int row, uint16_t code, uint8_t attr) {
    uint16_t offset = static_cast<uint16_t>((row * 80 + col) * 2);
    pc98::PokeWord(pc98::kTextCodeSegment, offset, code);
    pc98::PokeWord(pc98::kTextAttrSegment, offset, attr);
  }
  Image Compose() {
    Image image;
    DrawGraphicLayer(d, image);
    DrawTextLayer(d, image);
    return image;
  }
  pc98::DisplayState d;
};

TEST_F(Compositor, GraphicPageInItsAnaloguePalette) {
  d.graphicOn = true;
  d.analogue = true;
  d.palette[5] = {15, 8, 0};
  d.palette[0] = {6, 6, 6};
  d.palette[9] = {1, 2, 3};
  SetPixel(0, 9, 1, 5);
  SetPixel(1, 10, 1, 9);
  Image image = Compose();
  EXPECT_EQ(image.at(9, 1), (Rgb{255, 136, 0}));
  EXPECT_EQ(image.at(8, 1), (Rgb{102, 102, 102}));
  EXPECT_EQ(image.at(10, 1), (Rgb{102, 102, 102}));  // page 1 is not shown
  d.shownPage = 1;
  EXPECT_EQ(Compose().at(10, 1), (Rgb{17, 34, 51}));
}

TEST_F(Compositor, GraphicDisplayOffIsBlack) {
  d.analogue = true;
  d.palette[0] = {6, 6, 6};
  SetPixel(0, 0, 0, 15);
  Image image = Compose();
  EXPECT_EQ(image.at(0, 0), (Rgb{}));
  EXPECT_EQ(image.at(100, 100), (Rgb{}));
}

TEST_F(Compositor, DigitalPaletteRegisters) {
  d.graphicOn = true;
  d.digital = {0x47, 0x15, 0x26, 0x04};  // colour 3 shows as 4 (green)
  SetPixel(0, 0, 0, 3);
  SetPixel(0, 1, 0, 7);
  SetPixel(0, 2, 0, 9);  // three planes only: 9 is 1
  SetPixel(0, 3, 0, 2);
  Image image = Compose();
  EXPECT_EQ(image.at(0, 0), (Rgb{0, 255, 0}));
  EXPECT_EQ(image.at(1, 0), (Rgb{255, 255, 255}));
  EXPECT_EQ(image.at(2, 0), (Rgb{0, 0, 255}));
  EXPECT_EQ(image.at(3, 0), (Rgb{255, 0, 0}));
}

TEST_F(Compositor, TextColours) {
  struct Case {
    uint8_t attr;
    Rgb colour;
  };
  const Case cases[] = {{0x01, {0, 0, 0}},       {0x21, {0, 0, 255}},     {0x41, {255, 0, 0}},
                        {0x61, {255, 0, 255}},   {0x81, {0, 255, 0}},     {0xA1, {0, 255, 255}},
                        {0xC1, {255, 255, 0}},   {0xE1, {255, 255, 255}}, {0x45, {255, 0, 0}}};
  for (const Case& c : cases) EXPECT_EQ(TextColour(c.attr), c.colour) << int{c.attr};
}

TEST_F(Compositor, PlainReversedAndSecretCells) {
  d.graphicOn = true;
  d.analogue = true;
  d.palette[0] = {0, 0, 15};
  PutCell(0, 0, 'A', 0xC1);  // yellow, plain
  PutCell(1, 0, 'A', 0x45);  // red, reversed
  PutCell(2, 0, 'A', 0xC0);  // secret
  Image image = Compose();
  pc98::Pattern8 glyph = pc98::BytePattern('A');
  const Rgb blue{0, 0, 255}, yellow{255, 255, 0}, red{255, 0, 0};
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 8; ++x) {
      bool set = (glyph[y] >> (7 - x)) & 1;
      EXPECT_EQ(image.at(x, y), set ? yellow : blue) << x << "," << y;
      EXPECT_EQ(image.at(8 + x, y), set ? blue : red) << x << "," << y;
      EXPECT_EQ(image.at(16 + x, y), blue) << x << "," << y;
    }
  }
}

TEST_F(Compositor, DoubleByteCharacterHalves) {
  PutCell(10, 2, 0x2204, 0xE1);  // あ
  PutCell(11, 2, 0xA204, 0xE1);
  Image image = Compose();
  pc98::Pattern16 glyph = pc98::JisPattern(0x24, 0x22);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      bool set = (glyph[2 * y + x / 8] >> (7 - x % 8)) & 1;
      EXPECT_EQ(image.at(80 + x, 32 + y), (set ? Rgb{255, 255, 255} : Rgb{})) << x << "," << y;
    }
}

TEST_F(Compositor, TextOffShowsNoCells) {
  PutCell(0, 0, 0x8F, 0xE1);
  auto litPixels = [this] {
    Image image = Compose();
    int lit = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 8; ++x) lit += image.at(x, y) == Rgb{255, 255, 255};
    return lit;
  };
  d.textOn = false;
  EXPECT_EQ(litPixels(), 0);
  d.textOn = true;
  EXPECT_GT(litPixels(), 15);  // the cross's two lines
}

TEST_F(Compositor, CursorCoversItsRasterLinesInWhite) {
  d.cursorShown = true;
  d.cursorOffset = (1 * 80 + 3) * 2;  // column 4, row 2
  d.cursorTop = 13;
  d.cursorBottom = 15;
  Image image = Compose();
  for (int x = 0; x < 8; ++x) {
    EXPECT_EQ(image.at(24 + x, 16 + 12), (Rgb{})) << x;
    for (int y = 13; y <= 15; ++y) EXPECT_EQ(image.at(24 + x, 16 + y), (Rgb{255, 255, 255})) << x;
  }
  EXPECT_EQ(image.at(32, 31), (Rgb{}));
  d.cursorShown = false;
  EXPECT_EQ(Compose().at(24, 31), (Rgb{}));
}

}  // namespace
}  // namespace host
