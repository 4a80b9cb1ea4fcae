/*
 * Paints the main screen in the look that App.GraphicFrames selects and repaints parts of it on
 * request. DrawMainScreen puts down the decorations first, then the texts, and calls the zone
 * functions with nothing selected. Those functions keep no state: they take direction, names,
 * sequence and colours from App at each call, and a marked row from their argument. Order matters
 * where attributes or letters overlap, because the later call wins.
 */
#include "app/main_screen.h"

#include "app/app_state.h"
#include "app/frames.h"
#include "app/show_text.h"
#include "app/title.h"
#include "screen/text_screen.h"

// The credit line is ours to word; it names what the program does.
const std::string_view kVersionLine = "Ver 1.04  address data <-> CSV";
const std::string_view kProgramTitle = "\x82\x6A\x82\x77\x82\x83\x82\x96";

namespace {

constexpr int kPlain = kEffectPlain;
constexpr int kReverse = kEffectReverse;
constexpr std::string_view kPositions[7] = {"1st", "2nd", "3rd", "4th", "5th", "6th", "7th"};

// Position 1 is on row 12 and position 7 on row 24, which leaves the odd rows 13 to 23 free for
// the rules of the text look.
int16_t PositionRow(int p) { return static_cast<int16_t>(2 * p + 10); }

void DrawTextDecorations() {
  // The title bar is reversed in three pieces, with columns 3 and 78 left out as gaps.
  SetAttrRect(1, 1, 2, 1, 7, kReverse);
  SetAttrRect(4, 1, 77, 1, 7, kReverse);
  SetAttrRect(79, 1, 80, 1, 7, kReverse);
  ShowText(41, 1, 7, kReverse, kVersionLine);
  ShowText(3, 3, App.TextColor, kPlain, "\xDB\xDB");
  ShowText(3, 5, App.TextColor, kPlain, "\xDB\xDB");
  DrawTextFrame(1, 2, 21, 6, 0);
  DrawTextFrame(22, 5, 80, 9, 0);
  // Rules come after the frames they meet, so that their end pieces replace the plain edge
  // characters.
  DrawHRule(1, 4, 21, 1);
  DrawHRule(22, 7, 80, 1);
  // The upper half ends in a cross on row 7 and the lower half starts with one there, so the rule
  // already on that row stays joined on both sides.
  DrawVRule(31, 5, 7, 3);
  DrawVRule(31, 7, 9, 2);
  DrawTextFrame(1, 11, 80, 25, 0);
  DrawVRule(21, 11, 25, 1);
  for (int16_t r = 13; r <= 23; r += 2) {
    // Drawn after the vertical at column 21, which would otherwise cut the crosses. Both halves
    // put a cross in that column, and the outer ends join the frame.
    DrawHRule(1, r, 21, 3);
    DrawHRule(21, r, 80, 2);
  }
}

void DrawGraphicDecorations() {
  ShowText(40, 1, App.TextColor, kPlain, kVersionLine);
  FrameMarginX = 7;
  FrameMarginY = 0;
  DrawCellFrame(1, 1, 2, 1, 0);
  DrawCellFrame(3, 1, 78, 1, 0);
  DrawCellFrame(79, 1, 80, 1, 0);
  FrameMarginX = 11;  // for the rest of the run
  // With this margin cells 32 to 79 become 245 to 635 across, the same sides as the plain pixel
  // frames drawn here.
  DrawGraphicFrame(5, 22, 163, 90, 1, 0);
  DrawGraphicFrame(245, 22, 635, 74, 0, 0);
  DrawGraphicFrame(247, 24, 633, 72, 1, 0);
  // Columns 36 to 72 in steps of 9, the places where HighlightCommand and MarkCommand redraw the
  // bars of commands 1 to 5.
  for (int16_t i = 0; i < 5; ++i) DrawIndicator(static_cast<int16_t>(9 * i + 36), 3, 0, 2);
  DrawCellFrame(23, 6, 30, 6, 1);
  DrawCellFrame(23, 8, 30, 8, 1);
  DrawCellFrame(32, 6, 79, 6, 1);
  DrawCellFrame(32, 8, 79, 8, 1);
  DrawGraphicFrame(173, 98, 243, 102, 1, 0);
  DrawGraphicFrame(173, 130, 243, 134, 1, 0);
  DrawGraphicFrame(245, 98, 635, 102, 1, 0);
  DrawGraphicFrame(245, 130, 635, 134, 1, 0);
  DrawCellFrame(2, 10, 20, 10, 0);
  DrawCellFrame(78, 10, 79, 10, 0);
  for (int16_t i = 0; i < 7; ++i)
    DrawGraphicFrame(165, static_cast<int16_t>(32 * i + 166), 635, static_cast<int16_t>(32 * i + 194), 0, 0);
}

}  // namespace

void DrawMainScreen() {
  if (App.GraphicFrames)
    DrawGraphicDecorations();
  else
    DrawTextDecorations();
  DrawTitle(4, 1, kProgramTitle);
  ShowText(8, 3, App.TextColor, kPlain, "CSV to VEz");
  ShowText(8, 5, App.TextColor, kPlain, "VEz to CSV");
  // The hot letters are written over the first letters of the two lines above.
  ShowText(8, 3, App.HeadColor, kPlain, "C");
  ShowText(8, 5, App.HeadColor, kPlain, "K");
  ShowText(2, 7, App.HeadColor, kPlain, "CSV File Covertor");
  ShowText(8, 8, App.HeadColor, kPlain, "for RUzevorar");
  ShowModePanel();
  ShowText(24, 6, App.TextColor, kPlain, " input");
  ShowText(24, 8, App.TextColor, kPlain, "output");
  ShowText(6, 10, App.HeadColor, kPlain, "Edit sequence");
  for (FieldCode c = 1; c <= kNullField; ++c)
    ShowText(static_cast<int16_t>(7 * c + 16), 10, App.HeadColor, kPlain, FieldLabel(c));
  // Must precede ShowFieldRow, which recolours columns 22 to 76 except for one cell between
  // fields. The rest of the row keeps the head colour.
  if (!App.GraphicFrames) SetAttrRect(1, 10, 80, 10, App.HeadColor, kReverse);
  ShowFieldRow(0);
  ShowColumnRows(0);
  for (int p = 1; p <= kFieldCount; ++p)
    ShowText(6, PositionRow(p), App.TextColor, kPlain, kPositions[p - 1]);
  // Written after ShowColumnRows, whose attributes for columns 14 to 20 would otherwise replace
  // the value colour in the text look.
  ShowSequenceNames();
  DrawCommandBoxes();
  ShowCommandLabels();
}

void ShowModePanel() {
  bool first = App.Mode == kCsvToData;
  if (App.GraphicFrames) {
    DrawGraphicFrame(18, 29, 150, 51, first ? 1 : 0, 2);
    DrawGraphicFrame(18, 61, 150, 83, first ? 0 : 1, 2);
    DrawIndicator(4, 3, first ? 1 : 0, 1);
    DrawIndicator(4, 5, first ? 0 : 1, 1);
  } else {
    int16_t marked = first ? 3 : 5, other = first ? 5 : 3;
    SetAttrRect(2, marked, 20, marked, App.MarkColor, kReverse);
    SetAttrRect(2, other, 20, other, App.TextColor, kPlain);
    // The line above gave the whole row one colour, so the hot letter gets its own back. On the
    // marked row it keeps the mark colour.
    SetAttrRect(8, other, 8, other, App.HeadColor, kPlain);
  }
  // Both fields are blanked over their full 48 cells, or a shorter name would leave the end of the
  // old one behind.
  ClearRect(32, 6, 79, 6);
  ClearRect(32, 8, 79, 8);
  // The mask keeps the index at 0 or 1.
  ShowText(32, 6, App.ValueColor, kPlain, Text(App.InputNames[App.Mode & 1]));
  ShowText(32, 8, App.ValueColor, kPlain, Text(App.OutputNames[App.Mode & 1]));
}

void ShowFieldRow(int16_t selected) {
  for (int16_t c = 1; c <= 8; ++c) {
    if (App.GraphicFrames) {
      // Field 1 spans 165 to 219 and field 8 spans 557 to 611. In the text look they take columns
      // 22 to 27 and 71 to 76.
      DrawGraphicFrame(static_cast<int16_t>(56 * c + 109), 144, static_cast<int16_t>(56 * c + 163),
                       160, c == selected ? 1 : 0, 0);
    } else {
      int16_t left = static_cast<int16_t>(7 * c + 15), right = static_cast<int16_t>(7 * c + 20);
      if (c == selected)
        SetAttrRect(left, 10, right, 10, App.MarkColor, kPlain);
      else
        SetAttrRect(left, 10, right, 10, App.TextColor, kReverse);
    }
  }
}

void ShowColumnRows(int16_t selected) {
  for (int16_t p = 1; p <= kFieldCount; ++p) {
    int16_t r = PositionRow(p);
    if (App.GraphicFrames) {
      // Position 1 spans 166 to 194 down, around text row 12. With 0 selected no position matches,
      // so frames are raised and lamps dark.
      DrawGraphicFrame(5, static_cast<int16_t>(32 * p + 134), 163, static_cast<int16_t>(32 * p + 162),
                       p == selected ? 1 : 0, 0);
      DrawIndicator(2, r, p == selected, 1);
    } else if (p == selected) {
      // The marked row is reversed across its full width; the other branch restores name and field
      // parts in separate colours.
      SetAttrRect(2, r, 20, r, App.MarkColor, kReverse);
    } else {
      SetAttrRect(2, r, 13, r, App.TextColor, kPlain);
      SetAttrRect(14, r, 20, r, App.HeadColor, kPlain);
    }
  }
}

void ShowSequenceNames() {
  for (int p = 1; p <= kFieldCount; ++p)
    ShowText(14, PositionRow(p), App.ValueColor, kPlain,
             FieldLabel(App.Sequence[static_cast<size_t>(p - 1)]));
}

void DrawCommandBoxes() {
  for (int16_t i = 0; i < 5; ++i) {
    if (App.GraphicFrames)
      DrawGraphicFrame(static_cast<int16_t>(72 * i + 261), 30, static_cast<int16_t>(72 * i + 331), 66, 0, 2);
    else
      DrawTextFrame(static_cast<int16_t>(9 * i + 33), 2, static_cast<int16_t>(9 * i + 41), 4, 0);
  }
}

void ShowCommandLabels() {
  // The function-key names, the labels, then their hot letters over them.
  enum Paint { kMark, kText, kHead };
  // The table is constant, so it holds a kind of paint instead of a colour; the colours in App can
  // change between calls. Each label fills the seven cells that MarkCommand reverses, 52 to 58 for
  // Mode, so repainting it removes the mark.
  static constexpr struct {
    int16_t col;
    Paint paint;
    std::string_view text;
  } kLabels[] = {
      {52, kMark, "f1 "},     {61, kMark, "f2 "},     {70, kMark, "f3 "},  {34, kText, "   Quit"},
      {43, kText, "   eXec"}, {55, kText, "Mode"},    {64, kText, "File"}, {73, kText, "Edit"},
      {37, kHead, "Q"},       {47, kHead, "X"},       {55, kHead, "M"},    {64, kHead, "F"},
      {73, kHead, "E"},
  };
  // In the graphic look the bar occupies row 3 of the box, so the label moves down to row 4.
  int16_t row = App.GraphicFrames ? 4 : 3;
  for (const auto& l : kLabels) {
    ColorCode colour = l.paint == kMark ? App.MarkColor : l.paint == kText ? App.TextColor : App.HeadColor;
    ShowText(l.col, row, colour, kPlain, l.text);
  }
}
