// Drawing on the graphic plane through the graphic charger: boxes, lines,
// 16 x 16 characters of the character generator; the palette; clearing.
// Pixels: x 0 to 639, y 0 to 399; colours are palette indexes 0 to 15.
#pragma once

#include <cstdint>

constexpr uint8_t kBoldStyle = 0x10;  // style bit of DrawFontText

void SetPalette(int index, int red, int green, int blue);
// Entry 0 from BACK_COLOR_R, _G, _B; the lamps, shadow, edges and title.
void SetAppPalette();

// Corners in any order; x above 639 taken as 639, y above 399 as 399.
void FillBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int colour);
// Horizontal when y1 = y2 (both ends drawn), else vertical on column x1
// over rows y1 to y2 - 1.
void DrawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int colour);
// The double-byte Shift-JIS character at text with its top-left pixel at
// (x, y), in colour style & 0Fh, bold with kBoldStyle; x <= 624, y <= 384.
void DrawFontText(const char* text, uint16_t x, uint16_t y, int style);
// Lines 0 to 399 of the drawing page to index 0 (0 to 199 when half != 0).
void ClearGraphicPlanes(int half);
