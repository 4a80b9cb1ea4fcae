/*
 * Draws with the kit on a test machine, then reads back character codes, attributes and pixels.
 * Rules and character frames are judged cell by cell. Bevelled frames go through ExpectFrame,
 * which takes the expected edge from FramePixels and also counts both edge slots over the whole
 * plane. Because of that count, a test that draws a second frame for ExpectFrame resets the
 * machine first.
 */
#include "app/frames.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <utility>

#include "screen/graphic_plane.h"
#include "screen/test_machine.h"
#include "screen/text_screen.h"

namespace {

class FramesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetMachineAndApp();
    // The margins are globals that some tests change, and a leftover value would shift the cell
    // frames of the next test.
    FrameMarginX = FrameMarginY = 0;
    ClearRect(1, 1, 80, 25);
  }
};

// The pixels of a bevelled frame as DrawGraphicFrame draws it, edges in
// their order: top and left, then bottom and right over them.
std::map<std::pair<int, int>, int> FramePixels(int x1, int y1, int x2, int y2, int topLeft, int bottomRight) {
  std::map<std::pair<int, int>, int> px;
  for (int x = x1; x <= x2; ++x) px[{x, y1}] = topLeft;
  for (int y = y1; y < y2; ++y) px[{x1, y}] = topLeft;
  // The later edges overwrite the map entries of the corners they share, so the bottom left and
  // top right corners end as bottomRight. For 1,1 to 10,10 that makes 19 pixels of bottomRight and
  // 17 of topLeft.
  for (int x = x1; x <= x2; ++x) px[{x, y2}] = bottomRight;
  for (int y = y1; y < y2; ++y) px[{x2, y}] = bottomRight;
  return px;
}

// The frame is on the plane, and the two edge slots appear nowhere else.
void ExpectFrame(int x1, int y1, int x2, int y2, int topLeft, int bottomRight) {
  auto px = FramePixels(x1, y1, x2, y2, topLeft, bottomRight);
  std::map<int, int> counts;
  for (const auto& [at, slot] : px) {
    EXPECT_EQ(PixelAt(at.first, at.second), slot) << at.first << "," << at.second;
    ++counts[slot];
  }
  // A stray pixel of either edge slot raises its count above the length of the path, so it fails
  // here even far from the frame.
  for (const auto& [slot, n] : counts) EXPECT_EQ(CountAllPixels(slot), n) << "slot " << slot;
}

struct EndsCase {
  int16_t ends;
  uint8_t first, last;
};

TEST_F(FramesTest, RuleEnds) {
  // Ends outside 1 to 4, here 0 and 7, must give a rule without junctions. The cases share one
  // row, so each draw also has to replace the ends left by the case before.
  const EndsCase horizontal[] = {{1, 0x93, 0x92}, {2, 0x8F, 0x92}, {3, 0x93, 0x8F},
                                 {4, 0x8F, 0x8F}, {0, 0x95, 0x95}, {7, 0x95, 0x95}};
  for (const EndsCase& c : horizontal) {
    DrawHRule(1, 4, 21, c.ends);
    EXPECT_EQ(CodeAt(1, 4), c.first) << c.ends;
    EXPECT_EQ(CodeAt(21, 4), c.last) << c.ends;
    for (int col = 2; col <= 20; ++col) ASSERT_EQ(CodeAt(col, 4), 0x95);
    // The cell after the right end must stay blank: right is the last cell drawn, not one past it.
    EXPECT_EQ(CodeAt(22, 4), 0x20);
  }
  const EndsCase vertical[] = {{1, 0x91, 0x90}, {2, 0x8F, 0x90}, {3, 0x91, 0x8F},
                               {4, 0x8F, 0x8F}, {0, 0x96, 0x96}, {-1, 0x96, 0x96}};
  for (const EndsCase& c : vertical) {
    DrawVRule(31, 5, 9, c.ends);
    EXPECT_EQ(CodeAt(31, 5), c.first) << c.ends;
    EXPECT_EQ(CodeAt(31, 9), c.last) << c.ends;
    for (int row = 6; row <= 8; ++row) ASSERT_EQ(CodeAt(31, row), 0x96);
    EXPECT_EQ(CodeAt(31, 10), 0x20);
  }
}

// The top three bits of an attribute are the colour, 0x04 is reverse and 0x01 is shown: 0x85 is
// colour 4 reversed, 0x81 the same colour plain. LineColor 14 gives colour 4 reversed and 10 gives
// colour 0 reversed; taking the low three bits of 10 would give 2, which is red.
TEST_F(FramesTest, LineColourOfRulesAndCharacterFrames) {
  const struct {
    int16_t lineColor;
    uint8_t rule;         // attribute of a rule
    uint8_t frame[4];     // attribute of a frame's edge, styles 0 to 3
  } cases[] = {
      {14, 0x85, {0x85, 0x85, 0x85, 0x85}},  // green reversed everywhere
      {10, 0x05, {0x05, 0x05, 0x05, 0x05}},  // black reversed, never red
      {4, 0x81, {0x81, 0x81, 0x85, 0x85}},   // plain green, reversed for 2 and 3
  };
  for (const auto& c : cases) {
    App.LineColor = c.lineColor;
    DrawHRule(1, 4, 21, 1);
    EXPECT_EQ(AttrAt(1, 4), c.rule) << c.lineColor;
    EXPECT_EQ(AttrAt(10, 4), c.rule);
    DrawVRule(40, 2, 9, 1);
    EXPECT_EQ(AttrAt(40, 5), c.rule);
    for (int16_t style = 0; style < 4; ++style) {
      DrawTextFrame(10, 10, 30, 15, style);
      EXPECT_EQ(AttrAt(10, 10), c.frame[style]) << c.lineColor << " style " << style;
      EXPECT_EQ(AttrAt(30, 12), c.frame[style]);
      EXPECT_EQ(AttrAt(20, 15), c.frame[style]);
    }
  }
}

TEST_F(FramesTest, TextFrameCornersAndInside) {
  PutText(11, 11, "inside");
  DrawTextFrame(10, 10, 30, 15, 1);
  EXPECT_EQ(CodeAt(10, 10), 0x9C);
  EXPECT_EQ(CodeAt(30, 10), 0x9D);
  EXPECT_EQ(CodeAt(10, 15), 0x9E);
  EXPECT_EQ(CodeAt(30, 15), 0x9F);
  EXPECT_EQ(CodeAt(20, 10), 0x95);
  EXPECT_EQ(CodeAt(30, 13), 0x96);
  // A character frame writes its edge only, so text inside keeps its code and its attribute.
  EXPECT_EQ(CodeAt(11, 11), 'i');
  EXPECT_EQ(AttrAt(11, 11), 0xE1);
  DrawTextFrame(10, 10, 30, 15, 2);
  EXPECT_EQ(CodeAt(10, 10), 0x98);
  EXPECT_EQ(CodeAt(30, 15), 0x9B);
}

// With top equal to bottom there is no room for corners, so blanks in reverse make the bar, from
// column 24 to 32 inclusive.
TEST_F(FramesTest, OneRowTextFrameIsAReversedBar) {
  DrawTextFrame(24, 2, 32, 2, 0);
  for (int col = 24; col <= 32; ++col) {
    EXPECT_EQ(CodeAt(col, 2), 0x20);
    EXPECT_EQ(AttrAt(col, 2), 0x85);
  }
  EXPECT_EQ(AttrAt(23, 2), 0xE1);
  EXPECT_EQ(AttrAt(33, 2), 0xE1);
}

TEST_F(FramesTest, GraphicFrameStylesAndCornerOrder) {
  // Corners given in the opposite order must give the same frame, still raised: slot 10 at the top
  // and left, slot 9 at the bottom and right.
  DrawGraphicFrame(10, 10, 1, 1, 0, 0);
  ExpectFrame(1, 1, 10, 10, 10, 9);
  ResetMachineAndApp();
  DrawGraphicFrame(100, 50, 200, 80, 1, 0);
  ExpectFrame(100, 50, 200, 80, 9, 10);
}

TEST_F(FramesTest, FilledStylesClearTheirRectangleFirst) {
  // A background of slot 3 tells a cleared inside, which reads 0, from one that was left alone,
  // and shows that the clearing stops at the frame's edge.
  FillBox(0, 0, 639, 399, 3);
  DrawGraphicFrame(100, 50, 200, 80, 3, 0);
  EXPECT_EQ(PixelAt(150, 60), 0);
  EXPECT_EQ(PixelAt(100, 50), 9);  // sunken
  EXPECT_EQ(PixelAt(200, 80), 10);
  EXPECT_EQ(PixelAt(99, 50), 3);
}

TEST_F(FramesTest, GraphicFrameShadows) {
  DrawGraphicFrame(100, 50, 200, 80, 0, 1);
  // The drop shadow is the rectangle moved 4 pixels right and down, to 104,54 through 204,84; the
  // probes next to it must still read 0.
  EXPECT_EQ(PixelAt(204, 84), 8);
  EXPECT_EQ(PixelAt(104, 84), 8);
  EXPECT_EQ(PixelAt(103, 84), 0);
  EXPECT_EQ(PixelAt(204, 54), 8);
  EXPECT_EQ(PixelAt(204, 53), 0);
  EXPECT_EQ(PixelAt(150, 80), 9);  // the edge covers the shadow's first row
  EXPECT_EQ(PixelAt(205, 60), 0);

  ResetMachineAndApp();
  DrawGraphicFrame(100, 50, 200, 80, 0, 2);
  for (auto [x, y] : {std::pair{99, 49}, {201, 49}, {99, 81}, {201, 81}, {150, 49}, {99, 65}, {201, 65}, {150, 81}})
    EXPECT_EQ(PixelAt(x, y), 8) << x << "," << y;
  // The outline lies one pixel outside the frame, 99,49 to 201,81: two rows of 103 pixels and two
  // sides of 31 between them, 268 in all.
  EXPECT_EQ(CountAllPixels(8), 2 * 103 + 2 * 31);
}

// The expected edges fit 8 * left - margin and 8 * (right - 1) + margin: 8 * 23 - 11 is 173 and 8
// * 29 + 11 is 243. Rows work alike with 16, so row 6 with margin 0 spans 80 to 96.
TEST_F(FramesTest, CellFrameGeometry) {
  App.GraphicFrames = 1;
  FrameMarginX = 11;
  DrawCellFrame(23, 6, 30, 6, 1);
  ExpectFrame(173, 80, 243, 96, 9, 10);

  ResetMachineAndApp();
  FrameMarginX = FrameMarginY = 4;
  DrawCellFrame(10, 10, 20, 16, 0);
  ExpectFrame(76, 156, 156, 244, 10, 9);
}

TEST_F(FramesTest, CellFrameRefusals) {
  // The cases are a left edge equal to or beyond the right, each side off the 80 by 25 screen, and
  // a top below the bottom. A single row is no reason to refuse, but a single column is.
  const struct {
    int16_t left, top, right, bottom;
  } cases[] = {{5, 5, 5, 9}, {6, 5, 5, 9}, {0, 5, 9, 9}, {5, 0, 9, 9}, {5, 5, 81, 9}, {5, 5, 9, 26}, {5, 9, 9, 5}};
  for (uint8_t look : {0, 1}) {
    App.GraphicFrames = look;
    for (const auto& c : cases) {
      DrawCellFrame(c.left, c.top, c.right, c.bottom, 0);
      EXPECT_EQ(CountAllPixels(0), 640 * 400);
      for (int row = 1; row <= 25; ++row)
        for (int col = 1; col <= 80; ++col) ASSERT_EQ(AttrAt(col, row), 0xE1) << c.left << "," << c.top;
    }
  }
}

TEST_F(FramesTest, CellFrameTextLookDropsTheShadow) {
  App.GraphicFrames = 0;
  DrawCellFrame(10, 10, 30, 15, 5);  // style 1 with a shadow
  EXPECT_EQ(CodeAt(10, 10), 0x9C);
  EXPECT_EQ(CodeAt(31, 11), 0x20);
  EXPECT_EQ(CountAllPixels(0), 640 * 400);
}

// For a lamp the fill starts at 8 * col + 1 and 16 * row - 10, so column 4, row 3 gives 33,38. Its
// rim lies two pixels out, that of a bar only one.
TEST_F(FramesTest, IndicatorRectangles) {
  const struct {
    int16_t col, row, on, kind;
    int fx1, fy1, fx2, fy2, slot;  // the fill
    int rx1, ry1, rx2, ry2;        // the sunken rim
  } cases[] = {
      {4, 3, 1, 1, 33, 38, 43, 41, 6, 31, 36, 45, 43},
      {36, 3, 0, 2, 289, 35, 303, 37, 7, 288, 34, 304, 38},
      {2, 12, 0, 1, 17, 182, 27, 185, 7, 15, 180, 29, 187},
  };
  for (const auto& c : cases) {
    ResetMachineAndApp();
    DrawIndicator(c.col, c.row, c.on, c.kind);
    int n = (c.fx2 - c.fx1 + 1) * (c.fy2 - c.fy1 + 1);
    EXPECT_EQ(CountPixels(c.fx1, c.fy1, c.fx2, c.fy2, c.slot), n) << c.col;
    EXPECT_EQ(CountAllPixels(c.slot), n) << c.col;
    ExpectFrame(c.rx1, c.ry1, c.rx2, c.ry2, 9, 10);
  }
}

}  // namespace
