// Rules, frames in both looks, lamps and bars: the drawing kit of the
// screens. GraphicFrames chooses the look.
#pragma once

#include <cstdint>

// Pixel margins that turn cell frames into pixel frames; both start at 0.
extern int16_t FrameMarginX;
extern int16_t FrameMarginY;

// ends 1 ├ ┤, 2 ┼ ┤, 3 ├ ┼, 4 ┼ ┼, else none.
void DrawHRule(int16_t left, int16_t row, int16_t right, int16_t ends);
// ends 1 ┬ ┴, 2 ┼ ┴, 3 ┬ ┼, 4 ┼ ┼, else none.
void DrawVRule(int16_t col, int16_t top, int16_t bottom, int16_t ends);
// Styles 0 and 2 square corners, 1 and 3 curved; 2 and 3 always reversed.
void DrawTextFrame(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t style);
// Style 0 raised, 1 sunken, 2 and 3 filled first; shadow 1 drop, 2 outline.
void DrawGraphicFrame(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t style,
                      int16_t shadow);
// A frame along cells in either look; style + 4 asks for a drop shadow.
void DrawCellFrame(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t style);
// Graphic look only: a lamp (kind 1) or bar (kind 2) after the cell, lit
// when on is not 0.
void DrawIndicator(int16_t col, int16_t row, int16_t on, int16_t kind);

// The colour and effect of rules and character frames from LINE_COLOR.
struct RuleColour {
  int colour, effect;
};
RuleColour LineColour();
