#include "app/frames.h"

#include <utility>

#include "app/app_state.h"
#include "screen/graphic_plane.h"
#include "screen/text_screen.h"

int16_t FrameMarginX = 0;
int16_t FrameMarginY = 0;

RuleColour LineColour() {
  if (App.LineColor >= 10) return {App.LineColor - 10, kEffectReverse};
  return {App.LineColor, kEffectPlain};
}

namespace {

int Folded(int colour) { return colour >= 10 ? colour - 10 : colour; }

struct EndPieces {
  uint8_t first, last;  // 0: none
};

EndPieces Ends(int16_t ends, uint8_t firstEnd, uint8_t lastEnd) {
  switch (ends) {
    case 1: return {firstEnd, lastEnd};
    case 2: return {kBoxCross, lastEnd};
    case 3: return {firstEnd, kBoxCross};
    case 4: return {kBoxCross, kBoxCross};
    default: return {0, 0};
  }
}

// A rule along one row (horizontal) or one column, with its end pieces.
void DrawRule(bool horizontal, int16_t at, int16_t from, int16_t to, int16_t ends) {
  auto put = [&](int16_t i, uint8_t code) {
    if (horizontal)
      PutCell(i, at, code);
    else
      PutCell(at, i, code);
  };
  for (int16_t i = from; i <= to; ++i) put(i, horizontal ? kBoxHorizontal : kBoxVertical);
  RuleColour rc = LineColour();
  if (horizontal)
    SetAttrRect(from, at, to, at, rc.colour, rc.effect);
  else
    SetAttrRect(at, from, at, to, rc.colour, rc.effect);
  EndPieces e = horizontal ? Ends(ends, kBoxRightEnd, kBoxLeftEnd) : Ends(ends, kBoxDown, kBoxUp);
  if (e.first) put(from, e.first);
  if (e.last) put(to, e.last);
}

}  // namespace

void DrawHRule(int16_t left, int16_t row, int16_t right, int16_t ends) {
  DrawRule(true, row, left, right, ends);
}

void DrawVRule(int16_t col, int16_t top, int16_t bottom, int16_t ends) {
  DrawRule(false, col, top, bottom, ends);
}

void DrawTextFrame(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t style) {
  int folded = Folded(App.LineColor);
  if (top == bottom) {
    SetAttrRect(left, top, right, bottom, folded, kEffectReverse);
    return;
  }
  for (int16_t c = left + 1; c < right; ++c) {
    PutCell(c, top, kBoxHorizontal);
    PutCell(c, bottom, kBoxHorizontal);
  }
  for (int16_t r = top + 1; r < bottom; ++r) {
    PutCell(left, r, kBoxVertical);
    PutCell(right, r, kBoxVertical);
  }
  int effect = App.LineColor < 10 && (style == 0 || style == 1) ? kEffectPlain : kEffectReverse;
  SetAttrRect(left, top, left, bottom, folded, effect);
  SetAttrRect(left, top, right, top, folded, effect);
  SetAttrRect(left, bottom, right, bottom, folded, effect);
  SetAttrRect(right, top, right, bottom, folded, effect);
  uint8_t corners = style == 1 || style == 3 ? kBoxCurvedCorners : kBoxSquareCorners;
  PutCell(left, top, corners);
  PutCell(right, top, corners + 1);
  PutCell(left, bottom, corners + 2);
  PutCell(right, bottom, corners + 3);
}

void DrawGraphicFrame(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t style,
                      int16_t shadow) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  if (style >= 2) {
    FillBox(x1, y1, x2, y2, 0);
    style = static_cast<int16_t>(style - 2);
  }
  int dark = App.DarkEdgeSlot, light = App.LightEdgeSlot, shade = App.ShadowSlot;
  if (shadow == 1) {
    FillBox(x1 + 4, y2, x2, y2 + 4, shade);
    FillBox(x2, y1 + 4, x2 + 4, y2 + 4, shade);
  } else if (shadow == 2) {
    DrawLine(x1 - 1, y1 - 1, x2 + 1, y1 - 1, shade);
    DrawLine(x1 - 1, y1 - 1, x1 - 1, y2 + 1, shade);
    DrawLine(x2 + 1, y1 - 1, x2 + 1, y2 + 1, shade);
    DrawLine(x1 - 1, y2 + 1, x2 + 1, y2 + 1, shade);
  }
  int topLeft = style == 0 ? light : dark;
  int bottomRight = style == 0 ? dark : light;
  DrawLine(x1, y1, x2, y1, topLeft);
  DrawLine(x1, y1, x1, y2, topLeft);
  DrawLine(x1, y2, x2, y2, bottomRight);
  DrawLine(x2, y1, x2, y2, bottomRight);
}

void DrawCellFrame(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t style) {
  if (!(left < right && top <= bottom && left >= 1 && right <= 80 && top >= 1 && bottom <= 25))
    return;
  int16_t shadow = 0;
  if (style >= 4) {
    shadow = 1;
    style = static_cast<int16_t>(style - 4);
  }
  if (App.GraphicFrames)
    DrawGraphicFrame(left * 8 - FrameMarginX, top * 16 - FrameMarginY,
                     (right - 1) * 8 + FrameMarginX, (bottom - 1) * 16 + FrameMarginY, style,
                     shadow);
  else
    DrawTextFrame(left, top, right, bottom, style);
}

void DrawIndicator(int16_t col, int16_t row, int16_t on, int16_t kind) {
  int16_t x = static_cast<int16_t>(col * 8);
  int16_t y, x2, y2;
  if (kind == 2 || kind == 3) {
    y = static_cast<int16_t>((row - 1) * 16 + 2);
    x2 = static_cast<int16_t>(x + 16);
    y2 = static_cast<int16_t>(y + 4);
  } else {
    y = static_cast<int16_t>((row - 1) * 16 + 5);
    x2 = static_cast<int16_t>(x + 12);
    y2 = static_cast<int16_t>(y + 5);
  }
  FillBox(x + 1, y + 1, x2 - 1, y2 - 1, on ? App.LampLitSlot : App.LampDarkSlot);
  if (kind % 2)
    DrawGraphicFrame(x - 1, y - 1, x2 + 1, y2 + 1, 1, 0);
  else
    DrawGraphicFrame(x, y, x2, y2, 1, 0);
}
