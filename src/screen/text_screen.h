// The 80 x 25 text screen: character codes at A000h and attributes at
// A200h, one word per cell, stored directly; the hardware text cursor.
#pragma once

#include <cstdint>
#include <string_view>

// Attribute bits.
constexpr uint8_t kAttrShown = 0x01;
constexpr uint8_t kEffectPlain = 0;
constexpr uint8_t kEffectReverse = 4;
constexpr uint8_t kClearAttr = 0xE1;  // white, shown

// Box-drawing codes of the single-byte set.
constexpr uint8_t kBoxCross = 0x8F;      // ┼
constexpr uint8_t kBoxUp = 0x90;         // ┴
constexpr uint8_t kBoxDown = 0x91;       // ┬
constexpr uint8_t kBoxLeftEnd = 0x92;    // ┤
constexpr uint8_t kBoxRightEnd = 0x93;   // ├
constexpr uint8_t kBoxHorizontal = 0x95; // ─
constexpr uint8_t kBoxVertical = 0x96;   // │
constexpr uint8_t kBoxSquareCorners = 0x98;  // ┌ ┐ └ ┘ from here
constexpr uint8_t kBoxCurvedCorners = 0x9C;  // ╭ ╮ ╰ ╯ from here

// (row - 1) * 160 + (col - 1) * 2 in 16 bits, unchecked.
uint16_t CellOffset(uint16_t col, uint16_t row);

// The low byte of `code` as a single-byte character; the attribute stays.
void PutCell(uint16_t col, uint16_t row, uint16_t code);
// Shift-JIS text into cells from (col, row) on, across row ends; codes only.
void PutText(uint16_t col, uint16_t row, std::string_view text);
// One byte to the cell writer at `offset`; the offset of the next cell.
uint16_t PutTextByte(uint16_t offset, uint8_t byte);
bool IsLeadByte(uint8_t byte);

// Rectangle corners put in ascending order (unsigned), each 0 taken as 1.
struct CellRect {
  uint16_t x1, y1, x2, y2;
};
CellRect NormalizeRect(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2);

// Blank (space, E1h) the rectangle with corners in any order; 0 counts as 1.
void ClearRect(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2);
void ClearBlock(uint16_t offset, uint16_t width, uint16_t height);
// Attribute colour * 32 + 1 + effect over the rectangle, as ClearRect.
void SetAttrRect(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, int colour, int effect);

int SetCursorVisible(int on);
void SetCursorPos(uint16_t col, uint16_t row);
// The bottom three raster lines with short = 1, else the whole cell.
void SetCursorShape(int shortCursor);
