/*
 * Checks the routines that write PC-98 text memory, where a cell has its code word in one segment
 * and its attribute word at the same offset in another. The fixture resets the machine before each
 * test; a test then makes its calls and reads memory, console bytes or display state back. Several
 * tests first fill cells with a pattern the routines would not write, so that a cell wrongly
 * touched or wrongly skipped shows up.
 */
#include "screen/text_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc98/display.h"
#include "screen/test_machine.h"

namespace {

class TextScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetMachineAndApp(); }
  // Marks the first cells so that a cell left alone is told from a space.
  void FillRow1(uint16_t code) {
    for (int c = 1; c <= 8; ++c) pc98::PokeWord(pc98::kTextCodeSegment, CellOffset(c, 1), code);
  }
};

struct WriterCase {
  const char* name;
  std::string text;
  std::vector<uint16_t> cells;  // codes of (1, 1) on; 0xEEEE = left as it was
};

// A double-byte character is turned into JIS and takes two cells: 82h A0h is JIS 2422h, so the low
// byte is 24h - 20h = 04h and the high byte 22h, giving 0x2204, and the right half adds 80h to the
// high byte, 0xA204. In the NEC rows one cell is enough and the Z follows directly. After a bad
// trail byte the lead's cell is passed over and the trail byte is shown in the next one.
TEST_F(TextScreenTest, CellWriterShiftJisCases) {
  const WriterCase cases[] = {
      {"empty", "", {0xEEEE, 0xEEEE}},
      {"hiragana a", "\x82\xA0", {0x2204, 0xA204, 0xEEEE}},
      {"hiragana a then ascii", "\x82\xA0Z", {0x2204, 0xA204, 0x005A}},
      {"NEC row 29h: one cell", "\x85\x40Z", {0x2109, 0x005A}},
      {"NEC row 2Bh: one cell", "\x86\x9E" "Z", {0x7E0B, 0x005A}},
      {"half-width katakana and F0h to FFh", "\xA1\xDF\xF0\xFF", {0x00A1, 0x00DF, 0x00F0, 0x00FF}},
      {"80h and A0h are single bytes", "\x80\xA0", {0x0080, 0x00A0}},
      {"bad trail: cell kept, byte shown", "\x81\x0D", {0xEEEE, 0x000D, 0xEEEE}},
      {"bad trail 7Fh", "\x81\x7F", {0xEEEE, 0x007F}},
      {"bad trail FDh", "\x81\xFD", {0xEEEE, 0x00FD, 0xEEEE}},
      {"ends on a lead byte", "A\x88", {0x0041, 0xEEEE}},
      {"kanji E0h lead", "\xE0\x40", {0x213F, 0xA13F}},
      {"control bytes are glyphs", "\x01\x1F", {0x0001, 0x001F}},
  };
  for (const WriterCase& c : cases) {
    // Filled again for each case, because codes left by the case before could pass for new ones.
    FillRow1(0xEEEE);
    PutText(1, 1, c.text);
    for (size_t i = 0; i < c.cells.size(); ++i)
      EXPECT_EQ(CodeAt(static_cast<int>(i) + 1, 1), c.cells[i]) << c.name << " cell " << i + 1;
  }
}

// If 88h were still pending in the second call, 88h 40h would be taken as one character instead of
// 40h showing as itself.
TEST_F(TextScreenTest, PendingLeadByteDoesNotCarryIntoNextPutText) {
  FillRow1(0xEEEE);
  PutText(1, 1, "\x88");
  PutText(1, 1, "\x40");
  EXPECT_EQ(CodeAt(1, 1), 0x0040);
}

TEST_F(TextScreenTest, PutTextByteCarriesThePendingLeadAndReturnsNextOffset) {
  // The empty text clears a lead byte left pending by earlier output, since PutTextByte keeps that
  // state between calls.
  PutText(1, 1, "");
  uint16_t at = PutTextByte(CellOffset(5, 2), 0x82);
  // A lead byte gives its own offset back; the trail byte then fills both cells and moves from
  // column 5 to 7.
  EXPECT_EQ(at, CellOffset(5, 2));
  at = PutTextByte(at, 0xA0);
  EXPECT_EQ(at, CellOffset(7, 2));
  EXPECT_EQ(CodeAt(5, 2), 0x2204);
  EXPECT_EQ(CodeAt(6, 2), 0xA204);
  at = PutTextByte(at, 'x');
  EXPECT_EQ(at, CellOffset(8, 2));
}

TEST_F(TextScreenTest, TextRunsOnIntoTheNextRow) {
  PutText(79, 1, "abc");
  EXPECT_EQ(CodeAt(80, 1), 'b');
  EXPECT_EQ(CodeAt(1, 2), 'c');
}

TEST_F(TextScreenTest, IsLeadByteRanges) {
  // The counter is an int, as a uint8_t would wrap to 0 and never reach 256.
  for (int b = 0; b < 256; ++b) {
    bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xEF);
    EXPECT_EQ(IsLeadByte(static_cast<uint8_t>(b)), lead) << b;
  }
}

TEST_F(TextScreenTest, PutCellStoresTheLowByteOnly) {
  pc98::PokeWord(pc98::kTextAttrSegment, CellOffset(3, 4), 0x45);
  PutCell(3, 4, 0x1295);
  EXPECT_EQ(CodeAt(3, 4), 0x0095);
  EXPECT_EQ(AttrAt(3, 4), 0x45);
}

struct RectCase {
  uint16_t x1, y1, x2, y2;
  int left, top, right, bottom;  // the cells expected
};

// Corners may come in either order and a zero coordinate counts as 1, so {80, 25, 1, 1} is the
// whole screen and {0, 0, 0, 0} the top left cell. SetAttrRect gets the same corners swapped.
TEST_F(TextScreenTest, RectangleCornersAndZeroes) {
  const RectCase cases[] = {
      {80, 25, 1, 1, 1, 1, 80, 25},
      {0, 0, 0, 0, 1, 1, 1, 1},
      {20, 8, 5, 3, 5, 3, 20, 8},
      {7, 9, 7, 9, 7, 9, 7, 9},
  };
  for (const RectCase& c : cases) {
    // 80 x 25 cells of two bytes make the 4000 bytes filled in both segments.
    for (uint16_t segment : {pc98::kTextCodeSegment, pc98::kTextAttrSegment})
      for (uint16_t i = 0; i < 4000; i += 2) pc98::PokeWord(segment, i, 0x7777);
    ClearRect(c.x1, c.y1, c.x2, c.y2);
    for (int row = 1; row <= 25; ++row)
      for (int col = 1; col <= 80; ++col) {
        bool inside = col >= c.left && col <= c.right && row >= c.top && row <= c.bottom;
        ASSERT_EQ(CodeAt(col, row), inside ? 0x0020 : 0x7777) << col << "," << row;
        ASSERT_EQ(pc98::PeekWord(pc98::kTextAttrSegment, CellOffset(col, row)), inside ? 0x00E1 : 0x7777);
      }
    SetAttrRect(c.x2, c.y2, c.x1, c.y1, 2, 4);
    for (int row = 1; row <= 25; ++row)
      for (int col = 1; col <= 80; ++col) {
        bool inside = col >= c.left && col <= c.right && row >= c.top && row <= c.bottom;
        ASSERT_EQ(pc98::PeekWord(pc98::kTextAttrSegment, CellOffset(col, row)), inside ? 0x0045 : 0x7777);
        ASSERT_EQ(CodeAt(col, row), inside ? 0x0020 : 0x7777);
      }
  }
}

// The attribute is colour * 32 + effect + 1: colour 2 with effect 4 gives 40h + 04h + 01h = 45h.
TEST_F(TextScreenTest, SetAttrRectColours) {
  const struct {
    int colour, effect;
    uint8_t attr;
  } cases[] = {{2, 4, 0x45}, {7, 0, 0xE1}, {0, 4, 0x05}, {5, 0, 0xA1}};
  for (const auto& c : cases) {
    SetAttrRect(3, 3, 3, 3, c.colour, c.effect);
    EXPECT_EQ(AttrAt(3, 3), c.attr) << c.colour << "/" << c.effect;
  }
}

TEST_F(TextScreenTest, ClearBlockFromAnOffset) {
  ClearRect(1, 1, 80, 25);
  PutText(10, 5, "abcdef");
  SetAttrRect(10, 5, 15, 6, 2, 0);
  // Three columns by two rows: columns 11 to 13 of rows 5 and 6.
  ClearBlock(CellOffset(11, 5), 3, 2);
  EXPECT_EQ(CodeAt(10, 5), 'a');
  EXPECT_EQ(CodeAt(11, 5), 0x20);
  EXPECT_EQ(CodeAt(13, 5), 0x20);
  EXPECT_EQ(CodeAt(14, 5), 'e');
  EXPECT_EQ(AttrAt(13, 6), 0xE1);
  EXPECT_EQ(AttrAt(14, 6), 0x41);
}

TEST_F(TextScreenTest, CursorPositionGoesToConsoleBytesAndHardware) {
  SetCursorPos(12, 7);
  EXPECT_EQ(pc98::Peek(0, 0x0710), 6);
  EXPECT_EQ(pc98::Peek(0, 0x071C), 11);
  EXPECT_EQ(pc98::Display().cursorOffset, CellOffset(12, 7));
  // Zero is taken as 1, so the zero-based bytes hold 0 and do not wrap to FFh.
  SetCursorPos(0, 0);
  EXPECT_EQ(pc98::Peek(0, 0x0710), 0);
  EXPECT_EQ(pc98::Peek(0, 0x071C), 0);
  EXPECT_EQ(pc98::Display().cursorOffset, 0);
}

TEST_F(TextScreenTest, CursorVisibility) {
  EXPECT_EQ(SetCursorVisible(1), 0);
  EXPECT_TRUE(pc98::Display().cursorShown);
  EXPECT_EQ(SetCursorVisible(0), 0);
  EXPECT_FALSE(pc98::Display().cursorShown);
}

TEST_F(TextScreenTest, CursorShapeRasterLines) {
  SetCursorShape(1);
  EXPECT_EQ(pc98::Display().cursorTop, 13);
  EXPECT_EQ(pc98::Display().cursorBottom, 15);
  SetCursorShape(0);
  EXPECT_EQ(pc98::Display().cursorTop, 0);
  EXPECT_EQ(pc98::Display().cursorBottom, 15);
}

}  // namespace
