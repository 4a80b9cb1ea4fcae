/*
 * Checks the codes and attributes ShowText leaves in the cells, and the bytes and count
 * CopySubstring gives back. Each test starts from a cleared screen with one known attribute, so
 * the screen tests can look at cells beside the text as well as under it.
 */
#include "app/show_text.h"

#include <gtest/gtest.h>

#include <string>

#include "screen/test_machine.h"
#include "screen/text_screen.h"

namespace {

class ShowTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetMachineAndApp();
    ClearRect(1, 1, 80, 25);
    SetAttrRect(1, 1, 80, 25, 1, 0);  // 21h everywhere: a cell left alone shows
  }
};

// The attribute is the colour shifted left by 5, plus 1, plus 4 when reversed: 12 folds to 2 and
// gives 45h with either effect, while 7 plain gives E1h.
TEST_F(ShowTextTest, ColourFolding) {
  const struct {
    ColorCode colour;
    int effect;
    uint8_t attr;
  } cases[] = {
      {12, kEffectPlain, 0x45},   {12, kEffectReverse, 0x45}, {10, kEffectPlain, 0x05},
      {7, kEffectReverse, 0xE5}, {7, kEffectPlain, 0xE1},    {17, kEffectPlain, 0xE5},
  };
  for (const auto& c : cases) {
    ShowText(5, 5, c.colour, c.effect, "abc");
    EXPECT_EQ(AttrAt(5, 5), c.attr) << c.colour << "/" << c.effect;
    EXPECT_EQ(AttrAt(7, 5), c.attr);
    EXPECT_EQ(AttrAt(8, 5), 0x21);
    EXPECT_EQ(CodeAt(6, 5), 'b');
  }
}

// Six of the eight bytes fill columns 75 to 80; the last two go on at the start of row 4 and keep
// the attribute there.
TEST_F(ShowTextTest, ColourStopsAtColumn80ButTextRunsOn) {
  ShowText(75, 3, 2, kEffectPlain, "12345678");
  for (int col = 75; col <= 80; ++col) EXPECT_EQ(AttrAt(col, 3), 0x41) << col;
  EXPECT_EQ(CodeAt(1, 4), '7');
  EXPECT_EQ(CodeAt(2, 4), '8');
  EXPECT_EQ(AttrAt(1, 4), 0x21);
}

// Two double-byte characters and z are five bytes, so columns 10 to 14 are coloured.
TEST_F(ShowTextTest, ColoursOneCellPerByte) {
  ShowText(10, 2, 6, kEffectPlain, "\x82\xA0\x82\xA2z");
  for (int col = 10; col <= 14; ++col) EXPECT_EQ(AttrAt(col, 2), 0xC1) << col;
  EXPECT_EQ(AttrAt(15, 2), 0x21);
}

TEST_F(ShowTextTest, EmptyTextColoursNothing) {
  // An empty name must not recolour the cell before it (a rule, say).
  ShowText(32, 6, 5, kEffectPlain, "");
  EXPECT_EQ(AttrAt(31, 6), 0x21);
  EXPECT_EQ(AttrAt(32, 6), 0x21);
}

// Start -5 with count 3 leaves a count of -2, so nothing is copied; start 6 is already the end of
// the source.
TEST_F(ShowTextTest, CopySubstringCases) {
  const struct {
    int16_t start, count;
    const char* copied;
  } cases[] = {
      {2, 3, "cde"}, {4, 10, "ef"}, {6, 2, ""},  {9, 2, ""},    {-1, 3, "ab"},
      {0, 0, ""},    {0, 6, "abcdef"}, {-5, 3, ""}, {-3, -2, ""}, {1, -4, ""},
  };
  for (const auto& c : cases) {
    char dest[16] = "junk";
    int16_t n = CopySubstring(dest, sizeof dest, "abcdef", c.start, c.count);
    EXPECT_STREQ(dest, c.copied) << c.start << "," << c.count;
    EXPECT_EQ(n, static_cast<int16_t>(std::string(c.copied).size())) << c.start << "," << c.count;
  }
}

// The size passed is one less than the array, which leaves the last byte as a marker.
TEST_F(ShowTextTest, CopySubstringNeverWritesPastItsDestination) {
  char dest[5];
  dest[4] = 'X';
  EXPECT_EQ(CopySubstring(dest, 4, "abcdefgh", 1, 7), 3);
  EXPECT_STREQ(dest, "bcd");
  EXPECT_EQ(dest[4], 'X');
}

}  // namespace
