/*
 * Checks that panels draw the right frames and dividers, refuse bad bounds, a second panel or
 * short memory, and restore the screen when closed. The fixture fills every text cell and stripes
 * the graphic plane, so a covered or badly restored spot shows. Snapshots taken before and after
 * are compared whole, in both looks.
 */
#include "app/panels.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/frames.h"
#include "screen/graphic_plane.h"
#include "screen/test_machine.h"
#include "screen/text_screen.h"

namespace {

class PanelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetMachineAndApp();
    // Values that OpenPanel does not use for its own frames, so a margin it failed to put back is
    // noticed.
    FrameMarginX = 11;
    FrameMarginY = 0;
    // A screen where every cell and pixel shows what covered it.
    for (uint16_t row = 1; row <= 25; ++row)
      for (uint16_t col = 1; col <= 80; ++col) PutCell(col, row, static_cast<uint16_t>('A' + (col + row) % 26));
    SetAttrRect(1, 1, 80, 25, 3, 0);
    for (int16_t y = 0; y < 400; y += 8) FillBox(0, y, 639, static_cast<int16_t>(y + 3), 5);
  }
  // Text codes, attributes and both graphic pages: everything a panel may cover.
  struct Snapshot {
    std::array<uint16_t, 2000> codes, attrs;
    std::array<std::array<pc98::Plane, 4>, 2> pages;
  };
  static std::unique_ptr<Snapshot> Take() {
    auto s = std::make_unique<Snapshot>();
    for (uint16_t i = 0; i < 2000; ++i) {
      s->codes[i] = pc98::PeekWord(pc98::kTextCodeSegment, static_cast<uint16_t>(i * 2));
      s->attrs[i] = pc98::PeekWord(pc98::kTextAttrSegment, static_cast<uint16_t>(i * 2));
    }
    s->pages = pc98::Display().pages;
    return s;
  }
  static void ExpectSame(const Snapshot& a, const Snapshot& b) {
    EXPECT_EQ(a.codes, b.codes);
    EXPECT_EQ(a.attrs, b.attrs);
    EXPECT_TRUE(a.pages == b.pages);
  }
};

// The panel owns columns 29 to 79, one beyond the frame on each side, and rows 8 to 13 with
// nothing beyond. Its divider lies at top + 2 = 10.
TEST_F(PanelsTest, TextLookPanelWithDivider) {
  App.GraphicFrames = 0;
  ASSERT_EQ(OpenPanel(30, 8, 78, 13, 1), 0);
  for (int row = 8; row <= 13; ++row) {
    EXPECT_EQ(CodeAt(29, row), 0x20) << row;
    EXPECT_EQ(AttrAt(29, row), 0xE1);
    EXPECT_EQ(CodeAt(79, row), 0x20);
    EXPECT_NE(CodeAt(28, row), 0x20);
    EXPECT_NE(CodeAt(80, row), 0x20);
  }
  EXPECT_NE(CodeAt(50, 7), 0x20);
  EXPECT_NE(CodeAt(50, 14), 0x20);
  EXPECT_EQ(CodeAt(30, 8), 0x9C);
  EXPECT_EQ(CodeAt(78, 8), 0x9D);
  EXPECT_EQ(CodeAt(30, 13), 0x9E);
  EXPECT_EQ(CodeAt(78, 13), 0x9F);
  EXPECT_EQ(CodeAt(30, 10), 0x93);
  EXPECT_EQ(CodeAt(78, 10), 0x92);
  EXPECT_EQ(CodeAt(50, 10), 0x95);
  EXPECT_EQ(AttrAt(50, 10), 0x81);
  EXPECT_EQ(CodeAt(50, 11), 0x20);
  EXPECT_EQ(FrameMarginX, 11);
  EXPECT_EQ(FrameMarginY, 0);
}

// Here bottom - top is 3, under the 4 a title divider needs, so row 10 shows the frame's plain
// side and a blank middle.
TEST_F(PanelsTest, TextDividerNeedsFiveRows) {
  App.GraphicFrames = 0;
  ASSERT_EQ(OpenPanel(30, 8, 78, 11, 1), 0);
  EXPECT_EQ(CodeAt(30, 10), 0x96);
  EXPECT_EQ(CodeAt(50, 10), 0x20);
}

// Each case breaks one bound: right over 79, left or top under 2, bottom over 24, then sides that
// meet or cross. The snapshot shows that a refusal draws nothing.
TEST_F(PanelsTest, Refusals) {
  const struct {
    int16_t left, top, right, bottom;
  } cases[] = {{30, 8, 80, 13}, {1, 8, 40, 13}, {30, 1, 40, 13}, {30, 8, 40, 25},
               {30, 8, 30, 13}, {40, 8, 30, 13}, {30, 8, 40, 8}};
  for (uint8_t look : {0, 1}) {
    App.GraphicFrames = look;
    auto before = Take();
    for (const auto& c : cases) EXPECT_EQ(OpenPanel(c.left, c.top, c.right, c.bottom, 1), -1) << c.left;
    ExpectSame(*Take(), *before);
    EXPECT_EQ(OpenPanel(2, 2, 79, 24, 0), 0);  // the widest panel
    ClosePanel();
  }
}

TEST_F(PanelsTest, OnePanelAtATimeAndCloseRestoresBothLooks) {
  for (uint8_t look : {0, 1}) {
    App.GraphicFrames = look;
    auto before = Take();
    ASSERT_EQ(OpenPanel(30, 8, 78, 13, 2), 0) << int{look};
    // The second panel does not overlap the first, so it is refused for being second, not for its
    // place. The same call succeeds once the first is closed.
    EXPECT_EQ(OpenPanel(10, 15, 20, 20, 0), -1);
    ClosePanel();
    ExpectSame(*Take(), *before);
    EXPECT_EQ(OpenPanel(10, 15, 20, 20, 0), 0);
    ClosePanel();
  }
}

// Frames lie their margin outside the line from x = 30 * 8 = 240 to 77 * 8 = 616 and y = 8 * 16 =
// 128 to 12 * 16 = 192. Margin 6 puts the outer corner at (234, 122), margin 4 the inner one at
// (236, 124).
TEST_F(PanelsTest, GraphicPanelFramesAndDividers) {
  ASSERT_EQ(OpenPanel(30, 8, 78, 13, 2), 0);
  // The raised panel (margins 6) filled with the background, with a shadow.
  EXPECT_EQ(PixelAt(234, 122), 10);  // top-left corner: light
  EXPECT_EQ(PixelAt(300, 130), 0);   // filled
  EXPECT_EQ(PixelAt(625, 200), 8);   // drop shadow right of it
  // The sunken frame inside (margins 4).
  EXPECT_EQ(PixelAt(236, 124), 9);
  EXPECT_EQ(PixelAt(620, 196), 10);
  // Divider 2 between rows 9 and 10.
  EXPECT_EQ(PixelAt(400, 143), 9);
  EXPECT_EQ(PixelAt(400, 144), 10);
  EXPECT_EQ(PixelAt(238, 143), 9);
  EXPECT_EQ(PixelAt(618, 144), 10);
  // The text under the panel is gone, one column each side included.
  EXPECT_EQ(CodeAt(29, 10), 0x20);
  EXPECT_EQ(CodeAt(79, 10), 0x20);
  ClosePanel();

  ASSERT_EQ(OpenPanel(30, 8, 78, 13, 1), 0);
  // Divider 1 lies lower, at 9 * 16 + 4 = 148.
  EXPECT_EQ(PixelAt(400, 148), 9);
  EXPECT_EQ(PixelAt(400, 149), 10);
  ClosePanel();
}

TEST_F(PanelsTest, RefusedWhenMemoryIsShort) {
  for (uint8_t look : {0, 1}) {
    ResetMachineAndApp(0);
    App.GraphicFrames = look;
    EXPECT_EQ(OpenPanel(30, 8, 78, 13, 1), -1);
    ClosePanel();
  }
  // Room for the text save (153 paragraphs) but not for the graphic
  // one's trial (924 twice).
  ResetMachineAndApp(16);
  App.GraphicFrames = 1;
  EXPECT_EQ(OpenPanel(30, 8, 78, 13, 1), -1);
  // Without the graphic look no graphic save is tried, so the same memory is enough.
  App.GraphicFrames = 0;
  EXPECT_EQ(OpenPanel(30, 8, 78, 13, 1), 0);
  ClosePanel();
}

}  // namespace
