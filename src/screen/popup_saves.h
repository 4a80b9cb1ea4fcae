// Saved backgrounds of pop-ups: one slot of text cells and one of graphic
// plane bytes, each in DOS memory blocks while held.
#pragma once

#include <cstdint>

// Cells of the rectangle (corners in any order, 0 counts as 1); 0 when
// refused: a text area is already saved, or the memory is not there.
int SaveTextArea(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2);
void RestoreTextArea();
// Pixels, x1 <= x2 and y1 <= y2 inside 640 x 400, not checked; 1 saved, 0 refused.
int SaveGraphicArea(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2);
void RestoreGraphicArea();

// What the graphic slot holds: S, W, H and the paragraphs P of each plane's
// block, as the save worked them out.
struct GraphicSaveInfo {
  bool held;
  uint16_t start, width, height;  // S, W, H
  uint16_t paragraphs;            // P, per plane
  int planes;
};
GraphicSaveInfo GraphicSave();

// Forgets both slots without touching memory: a freshly reset machine.
void ResetPopupSaves();
