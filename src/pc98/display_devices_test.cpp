// The display devices as the program reaches them: plane memory, the
// graphic charger, page selects, palette, text GDC and character generator.
#include <gtest/gtest.h>

#include "pc98/crt_bios.h"
#include "pc98/display.h"
#include "pc98/font.h"
#include "pc98/memory.h"
#include "pc98/ports.h"

namespace pc98 {
namespace {

class DisplayDevicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetMemory();
    ResetDisplay();
  }
  static void Charger(uint8_t mode, uint8_t t0, uint8_t t1, uint8_t t2, uint8_t t3) {
    Out(0x7C, mode);
    for (uint8_t t : {t0, t1, t2, t3}) Out(0x7E, t);
  }
};

TEST_F(DisplayDevicesTest, PlaneSegmentsReachTheDrawingPage) {
  const struct {
    uint16_t segment;
    int plane;
  } planes[] = {{0xA800, 0}, {0xB000, 1}, {0xB800, 2}, {0xE000, 3}};
  for (const auto& p : planes) {
    Poke(p.segment, 31999, 0x5A);
    PokeWord(p.segment, 10, 0x1234);
    EXPECT_EQ(Display().pages[0][p.plane][31999], 0x5A) << p.segment;
    EXPECT_EQ(Display().pages[0][p.plane][10], 0x34);
    EXPECT_EQ(Display().pages[0][p.plane][11], 0x12);
    EXPECT_EQ(PeekWord(p.segment, 10), 0x1234);
  }
  // Past the 32000 bytes it is plain memory again.
  Poke(0xA800, 32000, 0x77);
  EXPECT_EQ(*Far(0xA800, 32000), 0x77);
  Out(0xA6, 1);
  EXPECT_EQ(Peek(0xA800, 31999), 0);
  Poke(0xA800, 0, 0x81);
  EXPECT_EQ(Display().pages[1][0][0], 0x81);
  EXPECT_EQ(Display().pages[0][0][0], 0);
  Out(0xA4, 1);
  EXPECT_EQ(Display().shownPage, 1);
}

TEST_F(DisplayDevicesTest, TextVramIsPlainMemory) {
  PokeWord(0xA000, 0, 0x2204);
  PokeWord(0xA200, 0, 0x00E1);
  EXPECT_EQ(*Far(0xA000, 0), 0x04);
  EXPECT_EQ(*Far(0xA200, 0), 0xE1);
}

TEST_F(DisplayDevicesTest, ChargerReadModifyWriteAndTileWrite) {
  for (int p = 0; p < 4; ++p) Display().pages[0][p][5] = 0xF0;
  Charger(0xC0, 0xFF, 0x00, 0xFF, 0x00);
  Poke(0xB000, 5, 0x3C);  // any plane address: a mask for all planes
  EXPECT_EQ(Display().pages[0][0][5], 0xFC);
  EXPECT_EQ(Display().pages[0][1][5], 0xC0);
  EXPECT_EQ(Display().pages[0][2][5], 0xFC);
  EXPECT_EQ(Display().pages[0][3][5], 0xC0);
  Charger(0x80, 0x00, 0xFF, 0x00, 0xFF);
  Poke(0xA800, 5, 0x01);  // tile write: the byte's value does not matter
  EXPECT_EQ(Display().pages[0][0][5], 0x00);
  EXPECT_EQ(Display().pages[0][1][5], 0xFF);
  Charger(0x80 | 0x02, 0x00, 0x00, 0x00, 0x00);  // plane 1 left out
  Poke(0xA800, 5, 0);
  EXPECT_EQ(Display().pages[0][1][5], 0xFF);
  EXPECT_EQ(Display().pages[0][3][5], 0x00);
  Out(0x7C, 0x00);
  Poke(0xB800, 5, 0x42);
  EXPECT_EQ(Display().pages[0][2][5], 0x42);
  EXPECT_EQ(Display().pages[0][0][5], 0x00);
}

TEST_F(DisplayDevicesTest, AnalogueAndDigitalPalette) {
  Out(0x6A, 0x41);
  Out(0x6A, 0x01);
  ASSERT_TRUE(Display().analogue);
  Out(0xA8, 5);
  Out(0xAA, 1);
  Out(0xAC, 2);
  Out(0xAE, 3);
  EXPECT_EQ(Display().palette[5].green, 1);
  EXPECT_EQ(Display().palette[5].red, 2);
  EXPECT_EQ(Display().palette[5].blue, 3);
  EXPECT_EQ(In(0xAC), 2);
  Out(0x6A, 0x00);
  Out(0xA8, 0x11);
  Out(0xAE, 0x22);
  EXPECT_EQ(Display().digital[0], 0x11);
  EXPECT_EQ(Display().digital[3], 0x22);
  EXPECT_EQ(Display().palette[5].red, 2);
}

TEST_F(DisplayDevicesTest, CursorFormCommand) {
  Out(0x62, 0x4B);
  Out(0x60, 0x8F);
  Out(0x60, 0xC0 + 13);
  Out(0x60, 15 * 8 + 3);
  EXPECT_EQ(Display().cursorTop, 13);
  EXPECT_EQ(Display().cursorBottom, 15);
  Out(0x62, 0x0D);  // another command: its parameters leave the form alone
  Out(0x60, 0xC0);
  Out(0x60, 0x00);
  Out(0x60, 0x00);
  EXPECT_EQ(Display().cursorTop, 13);
}

TEST_F(DisplayDevicesTest, CharacterGeneratorByPortsAndWindow) {
  // JIS 2422h, hiragana a.
  Pattern16 expected = JisPattern(0x24, 0x22);
  ASSERT_NE(expected, Pattern16{});
  Out(0x68, 0x0B);
  Out(0xA1, 0x22);
  Out(0xA3, 0x04);
  for (int l = 0; l < 16; ++l) {
    Out(0xA5, static_cast<uint8_t>(l + 0x20));
    EXPECT_EQ(In(0xA9), expected[l * 2]) << l;
    Out(0xA5, static_cast<uint8_t>(l));
    EXPECT_EQ(In(0xA9), expected[l * 2 + 1]) << l;
    EXPECT_EQ(Peek(0xA400, static_cast<uint16_t>(l * 2)), expected[l * 2]);
    EXPECT_EQ(Peek(0xA400, static_cast<uint16_t>(l * 2 + 1)), expected[l * 2 + 1]);
  }
  // Another code: the pattern follows.
  Out(0xA1, 0x21);
  Out(0xA3, 0x10);
  Pattern16 other = JisPattern(0x30, 0x21);
  EXPECT_EQ(Peek(0xA400, 8), other[8]);
  // Without the window the addresses are plain memory.
  Poke(0, kPatternWindowByte, 0);
  EXPECT_EQ(Peek(0xA400, 8), 0);
}

TEST_F(DisplayDevicesTest, BiosBytesAndCrtMode) {
  EXPECT_EQ(Peek(0, kRasterLinesByte), 15);
  EXPECT_EQ(Peek(0, kGraphicFeatures) & 0x06, 0x06);
  EXPECT_EQ(Peek(0, kPatternWindowByte) & 0x40, 0x40);
  SetCrtMode(0x01);
  EXPECT_EQ(SenseCrtMode(), 0x01);
  EXPECT_EQ(Peek(0, kRasterLinesByte), 19);
  // Neither extended CRT service answers.
  EXPECT_EQ(SenseCrtMode(0xC0A3) & 0x40, 0);
  EXPECT_NE(CallCrtExtension(0x1800, 0x5454), 0x5454);
  SetCrtMode(0x00);
  EXPECT_EQ(Peek(0, kRasterLinesByte), 15);
}

}  // namespace
}  // namespace pc98
