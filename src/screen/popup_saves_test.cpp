/*
 * Saves a text or graphic area, overwrites the screen, restores it and compares. Free DOS memory
 * is measured by asking for FFFFh paragraphs and reading the largest free block from the reply,
 * which shows what a save takes and that a restore gives it back. Text and graphics have one slot
 * each, so a save must be restored before the next of its kind.
 */
#include "screen/popup_saves.h"

#include <gtest/gtest.h>

#include "screen/graphic_plane.h"
#include "screen/test_machine.h"
#include "screen/text_screen.h"

namespace {

class PopupSavesTest : public ::testing::Test {
 protected:
  // GraphicTrialNeedsTwiceTheBlocksTwice ends with its save still held; without this reset a
  // following graphic save would be refused.
  void SetUp() override { ResetMachineAndApp(); }
};

// Paragraphs of the largest free block.
uint16_t LargestFree() { return msdos::AllocateBlock(0xFFFF).largest; }

// A screen where every cell differs: both halves of double-byte characters too.
void FillTextScreen() {
  // Columns 1 to 4 hold two double-byte characters, the rest col + row, at most 105. Attributes
  // vary by row, 1 * 32 + 1 + 4 = 25h in row 1, so rows put back one off would show.
  for (int row = 1; row <= 25; ++row) {
    PutText(1, static_cast<uint16_t>(row), "\x82\xA0\x88\x9F");
    for (int col = 5; col <= 80; ++col) PutCell(static_cast<uint16_t>(col), static_cast<uint16_t>(row), static_cast<uint16_t>(col + row));
    SetAttrRect(1, static_cast<uint16_t>(row), 80, static_cast<uint16_t>(row), row % 8, row % 2 ? 4 : 0);
  }
}

TEST_F(PopupSavesTest, TextSaveSizes) {
  // Half a paragraph a cell, rounded down, at least 1: columns 5 to 20 by rows 3 to 8 are 96
  // cells, so 48; a single cell gives 0, raised to 1.
  const struct {
    uint16_t x1, y1, x2, y2, paragraphs;
  } cases[] = {{5, 3, 20, 8, 48}, {20, 8, 5, 3, 48}, {1, 1, 80, 25, 1000}, {3, 3, 3, 3, 1}, {0, 0, 1, 2, 1}};
  for (const auto& c : cases) {
    uint16_t before = LargestFree();
    ASSERT_NE(SaveTextArea(c.x1, c.y1, c.x2, c.y2), 0);
    EXPECT_EQ(before - LargestFree(), c.paragraphs) << c.x1 << "," << c.y1;
    RestoreTextArea();
    EXPECT_EQ(LargestFree(), before);
  }
}

TEST_F(PopupSavesTest, WholeScreenComesBackExactly) {
  FillTextScreen();
  std::vector<uint16_t> codes, attrs;
  for (uint16_t i = 0; i < 4000; i += 2) {
    codes.push_back(pc98::PeekWord(pc98::kTextCodeSegment, i));
    attrs.push_back(pc98::PeekWord(pc98::kTextAttrSegment, i));
  }
  ASSERT_NE(SaveTextArea(1, 1, 80, 25), 0);
  // Blanking changes codes and attributes, so both parts of the saved block have to come back.
  ClearRect(1, 1, 80, 25);
  RestoreTextArea();
  for (uint16_t i = 0; i < 4000; i += 2) {
    ASSERT_EQ(pc98::PeekWord(pc98::kTextCodeSegment, i), codes[i / 2]) << i;
    ASSERT_EQ(pc98::PeekWord(pc98::kTextAttrSegment, i), attrs[i / 2]) << i;
  }
}

TEST_F(PopupSavesTest, SecondTextSaveIsRefusedAndFirstStaysRestorable) {
  PutText(5, 3, "first");
  ASSERT_NE(SaveTextArea(5, 3, 20, 8), 0);
  ClearRect(1, 1, 80, 25);
  PutText(30, 10, "second");
  EXPECT_EQ(SaveTextArea(30, 10, 40, 10), 0);
  RestoreTextArea();
  EXPECT_EQ(CodeAt(5, 3), 'f');
  EXPECT_EQ(CodeAt(30, 10), 's');  // outside the first area: untouched
  RestoreTextArea();               // nothing saved: no change
  EXPECT_EQ(CodeAt(5, 3), 'f');
}

TEST_F(PopupSavesTest, TextSaveRefusedWithoutMemory) {
  ResetMachineAndApp(0);
  PutText(1, 1, "x");
  EXPECT_EQ(SaveTextArea(1, 1, 80, 25), 0);
  // The x is blanked first: had the refused save kept anything, the restore would bring it back.
  ClearRect(1, 1, 1, 1);
  RestoreTextArea();
  EXPECT_EQ(CodeAt(1, 1), 0x20);
}

TEST_F(PopupSavesTest, GraphicSaveGeometry) {
  const struct {
    uint16_t x1, y1, x2, y2;
    uint16_t start, width, height, paragraphs;
  } cases[] = {
      {144, 0, 488, 176, 17, 44, 177, 581},
      {0, 0, 639, 399, 0, 79, 400, 79 * 400 / 16 + 95},
      {8, 32, 100, 40, 32 * 80 - 1, 14, 9, 14 * 9 / 16 + 95},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(SaveGraphicArea(c.x1, c.y1, c.x2, c.y2), 1);
    GraphicSaveInfo info = GraphicSave();
    EXPECT_EQ(info.start, c.start);
    EXPECT_EQ(info.width, c.width);
    EXPECT_EQ(info.height, c.height);
    EXPECT_EQ(info.paragraphs, c.paragraphs);
    EXPECT_EQ(info.planes, 4);
    RestoreGraphicArea();
    EXPECT_FALSE(GraphicSave().held);
  }
}

TEST_F(PopupSavesTest, GraphicTrialNeedsTwiceTheBlocksTwice) {
  // 144,0-488,176 needs 581 paragraphs a plane; the trial asks 1162 twice.
  // 2323 paragraphs free: the trial's second request fails.
  ResetMachineAndApp(37);  // 2368 paragraphs
  msdos::AllocateResult pad = msdos::AllocateBlock(2368 - 2323);
  ASSERT_TRUE(pad.ok);
  EXPECT_EQ(SaveGraphicArea(144, 0, 488, 176), 0);
  EXPECT_FALSE(GraphicSave().held);
  EXPECT_EQ(LargestFree(), 2323);  // nothing kept
  msdos::FreeBlock(pad.segment);
  // One paragraph more leaves 2324, just enough for 2 * 1162; the four blocks of 581 then fill the
  // same 2324.
  pad = msdos::AllocateBlock(2368 - 2324);
  EXPECT_EQ(SaveGraphicArea(144, 0, 488, 176), 1);
}

TEST_F(PopupSavesTest, GraphicAreaComesBackAndSecondSaveIsRefused) {
  FillBox(0, 0, 639, 399, 0);
  FillBox(140, 0, 500, 180, 12);
  FillBox(200, 50, 260, 60, 5);
  // Bytes 17 to 60 of each line are held, which is x 136 to 487.
  ASSERT_EQ(SaveGraphicArea(144, 0, 488, 176), 1);
  EXPECT_EQ(SaveGraphicArea(0, 0, 10, 10), 0);
  FillBox(0, 0, 639, 399, 9);
  RestoreGraphicArea();
  EXPECT_EQ(PixelAt(200, 50), 5);
  EXPECT_EQ(PixelAt(136, 0), 0);  // from the byte before the word of x1
  EXPECT_EQ(PixelAt(140, 0), 12);
  EXPECT_EQ(PixelAt(135, 0), 9);
  EXPECT_EQ(PixelAt(487, 176), 12);  // to the first byte of the word of x2
  EXPECT_EQ(PixelAt(488, 176), 9);
  EXPECT_EQ(PixelAt(300, 177), 9);
  RestoreGraphicArea();  // nothing saved: no change
  EXPECT_EQ(PixelAt(300, 177), 9);
}

TEST_F(PopupSavesTest, WholeWidthSaveLeavesTheLastByteOfEachLine) {
  FillBox(0, 0, 639, 399, 3);
  ASSERT_EQ(SaveGraphicArea(0, 0, 639, 399), 1);
  FillBox(0, 0, 639, 399, 0);
  RestoreGraphicArea();
  // 79 bytes of 8 pixels make 632 columns.
  EXPECT_EQ(CountPixels(0, 0, 631, 399, 3), 632 * 400);
  EXPECT_EQ(CountPixels(632, 0, 639, 399, 0), 8 * 400);
}

TEST_F(PopupSavesTest, WithoutTheFourthPlaneThreeBlocksAndThreePlanes) {
  pc98::Poke(0, pc98::kGraphicFeatures, 0x02);
  FillBox(0, 0, 639, 399, 15);
  uint16_t before = LargestFree();
  ASSERT_EQ(SaveGraphicArea(16, 16, 100, 100), 1);
  GraphicSaveInfo info = GraphicSave();
  EXPECT_EQ(info.planes, 3);
  // Width 12 and height 85 give 12 * 85 / 16 + 95 = 158 a plane, 474 in all.
  EXPECT_EQ(before - LargestFree(), 3 * info.paragraphs);
  FillBox(0, 0, 639, 399, 0);
  RestoreGraphicArea();
  EXPECT_EQ(PixelAt(50, 50), 7);  // planes 0 to 2 back, E000h left clear
  EXPECT_EQ(LargestFree(), before);
}

}  // namespace
