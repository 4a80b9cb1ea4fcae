/*
 * Opens a pop-up by checking its bounds, saving what it will cover, then blanking and framing it;
 * closing puts the saved areas back. The saves must precede all drawing, and the look must not
 * change while a panel is open, since it decides whether the graphic area is restored.
 */
#include "app/panels.h"

#include <algorithm>

#include "app/app_state.h"
#include "app/frames.h"
#include "screen/graphic_plane.h"
#include "screen/popup_saves.h"
#include "screen/text_screen.h"

namespace {

// An engraved line: dark, then light one pixel below.
void Engrave(int16_t left, int16_t right, int16_t y) {
  DrawLine(left * 8 - 2, y, (right - 1) * 8 + 2, y, App.DarkEdgeSlot);
  DrawLine(left * 8 - 2, y + 1, (right - 1) * 8 + 2, y + 1, App.LightEdgeSlot);
}

}  // namespace

int OpenPanel(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t divider) {
  if (!(left < right && left >= 2 && right <= 79 && top < bottom && top >= 2 && bottom <= 24))
    return -1;
  // With right at 79 the edge comes to 640, one past the last pixel, hence the limit of 639.
  if (App.GraphicFrames &&
      !SaveGraphicArea((left - 2) * 8, (top - 2) * 16, std::min((right + 1) * 8, 639), bottom * 16))
    return -1;
  if (!SaveTextArea(left - 1, top, right + 1, bottom)) return -1;

  // The margins are shared with the other frame drawing, so they are put back at the end.
  int16_t marginX = FrameMarginX, marginY = FrameMarginY;
  ClearRect(left - 1, top, right + 1, bottom);
  if (App.GraphicFrames) {
    FrameMarginX = FrameMarginY = 6;
    DrawCellFrame(left, top, right, bottom, 6);
  }
  FrameMarginX = FrameMarginY = 4;
  DrawCellFrame(left, top, right, bottom, 1);

  if (divider == 1 && bottom - top >= 4) {
    if (App.GraphicFrames) {
      Engrave(left, right, static_cast<int16_t>((top + 1) * 16 + 4));
    } else {
      DrawHRule(left, static_cast<int16_t>(top + 2), right, 1);
    }
  } else if (divider == 2 && bottom - top >= 3 && App.GraphicFrames) {
    Engrave(left, right, static_cast<int16_t>((top + 1) * 16 - 1));
  }

  FrameMarginX = marginX;
  FrameMarginY = marginY;
  return 0;
}

void ClosePanel() {
  if (App.GraphicFrames) RestoreGraphicArea();
  RestoreTextArea();
}
