/*
 * Draws on the graphic planes through the graphic charger. A drawing call loads the charger's mode
 * and one tile per plane, writes pixel masks to segment A800h, and switches the charger off again.
 * In read-modify-write mode a 1 bit in the mask takes the tiles' colour and a 0 bit leaves the
 * pixel alone, so one store serves all four planes and no caller reads them first. A row is 80
 * bytes, and everything lands on the page selected for drawing.
 */
#include "screen/graphic_plane.h"

#include <algorithm>
#include <array>

#include "app/app_state.h"
#include "pc98/display.h"
#include "pc98/memory.h"
#include "pc98/ports.h"
#include "screen/jis_code.h"

namespace {

constexpr uint16_t kPlaneSegments[4] = {0xA800, 0xB000, 0xB800, 0xE000};
constexpr uint8_t kChargerReadModifyWrite = 0xC0;
constexpr uint8_t kChargerTileWrite = 0x80;
constexpr int kLines = 400;
constexpr int kMaxX = 639;
constexpr int kMaxY = 399;

// The charger on in `mode` with the tiles of `colour`; with `bios`, the
// BIOS copy at 0000:0495 follows the registers, so code that saves and
// restores the charger finds the values in use.
void ChargerOn(uint8_t mode, int colour, bool bios) {
  // The mode write also sets the tile index back to plane 0, so the tiles have to follow it.
  // Colour 5 loads FFh, 00h, FFh, 00h.
  pc98::Out(0x7C, mode);
  if (bios) pc98::Poke(0, pc98::kChargerModeCopy, mode);
  for (int p = 0; p < 4; ++p) {
    uint8_t tile = (colour >> p) & 1 ? 0xFF : 0x00;
    pc98::Out(0x7E, tile);
    if (bios) pc98::Poke(0, static_cast<uint16_t>(pc98::kChargerModeCopy + 1 + p), tile);
  }
}

void ChargerOff(bool bios) {
  pc98::Out(0x7C, 0x00);
  // Only the mode byte of the copy is cleared; the tile bytes after it keep their last values.
  if (bios) pc98::Poke(0, pc98::kChargerModeCopy, 0x00);
}

// Pixels n to 15 and 0 to n of a 16-pixel word, pixel 0 in bit 15.
uint16_t LeftMask(int n) { return static_cast<uint16_t>(0xFFFF >> n); }
// For n 3 this is F000h; ANDed with LeftMask(2), 3FFFh, it leaves 3000h, pixels 2 and 3. n must be
// 0 to 15.
uint16_t RightMask(int n) { return static_cast<uint16_t>(0xFFFF << (15 - n)); }

// A 16-pixel word: its first byte holds pixels 0 to 7.
void WriteWord(uint16_t offset, uint16_t pixels) {
  // Written as two bytes because PokeWord stores the low byte first, which would swap the two
  // groups of eight pixels.
  pc98::Poke(0xA800, offset, static_cast<uint8_t>(pixels >> 8));
  pc98::Poke(0xA800, static_cast<uint16_t>(offset + 1), static_cast<uint8_t>(pixels));
}

// One row from pixel xa to xb (xa <= xb, both on the line), charger on.
void WriteSpan(int y, int xa, int xb) {
  // Pixels 10 to 37 take words 0 to 2 with the masks 003Fh, FFFFh and FC00h.
  int a = xa / 16, b = xb / 16;
  uint16_t offset = static_cast<uint16_t>(y * 80 + 2 * a);
  if (a == b) {
    // Both ends in one word need a single write of the common bits; two writes would colour pixels
    // outside the span.
    WriteWord(offset, LeftMask(xa % 16) & RightMask(xb % 16));
    return;
  }
  WriteWord(offset, LeftMask(xa % 16));
  for (int w = a + 1; w < b; ++w) WriteWord(static_cast<uint16_t>(y * 80 + 2 * w), 0xFFFF);
  WriteWord(static_cast<uint16_t>(y * 80 + 2 * b), RightMask(xb % 16));
}

}  // namespace

void SetPalette(int index, int red, int green, int blue) {
  // The index goes first, since the three levels are stored in the entry it selects.
  pc98::Out(0xA8, static_cast<uint8_t>(index));
  pc98::Out(0xAC, static_cast<uint8_t>(red));
  pc98::Out(0xAA, static_cast<uint8_t>(green));
  pc98::Out(0xAE, static_cast<uint8_t>(blue));
}

void SetAppPalette() {
  SetPalette(0, App.BackColorR, App.BackColorG, App.BackColorB);
  SetPalette(App.LampLitSlot, 15, 8, 8);
  SetPalette(App.LampDarkSlot, 0, 15, 0);
  SetPalette(App.ShadowSlot, 0, 0, 0);
  SetPalette(App.DarkEdgeSlot, 3, 3, 3);
  SetPalette(App.LightEdgeSlot, 11, 11, 11);
  SetPalette(App.TitleSlot, 0, 14, 14);
}

void FillBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int colour) {
  ChargerOn(kChargerReadModifyWrite, colour, true);
  // Coordinates are taken as unsigned before clamping, so a negative one goes to the far edge: x
  // -1 is 65535 and becomes 639.
  int xa = std::min<int>(static_cast<uint16_t>(x1), kMaxX);
  int xb = std::min<int>(static_cast<uint16_t>(x2), kMaxX);
  int ya = std::min<int>(static_cast<uint16_t>(y1), kMaxY);
  int yb = std::min<int>(static_cast<uint16_t>(y2), kMaxY);
  if (xa > xb) std::swap(xa, xb);
  if (ya > yb) std::swap(ya, yb);
  for (int y = ya; y <= yb; ++y) WriteSpan(y, xa, xb);
  ChargerOff(true);
}

void DrawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int colour) {
  if (y1 == y2) {
    int xa = std::min(x1, x2), xb = std::max(x1, x2);
    if (xa > 640 || xb == 0 || y1 > 400) return;
    // Kept on the line: an end beyond x 639 would spill into the next row,
    // one at x < 0 into the row before, and row 400 is off the plane.
    xa = std::max(xa, 0);
    xb = std::min(xb, kMaxX);
    // The first test lets x 640 and row 400 through; they are stopped here, before the charger is
    // switched on.
    if (xb < 0 || xa > kMaxX || y1 < 0 || y1 > kMaxY) return;
    ChargerOn(kChargerReadModifyWrite, colour, false);
    WriteSpan(y1, xa, xb);
    ChargerOff(false);
    return;
  }
  // Other lines are drawn downwards only, and row y2 itself is left out.
  if (y2 < y1) return;
  ChargerOn(kChargerReadModifyWrite, colour, false);
  // x1 and x2 bound an upright stroke within the word that holds x1: 20 and 21 give the mask 0C00h
  // at byte 2 of each row.
  uint16_t mask = LeftMask(static_cast<uint16_t>(x1) % 16) & RightMask(static_cast<uint16_t>(x2) % 16);
  uint16_t word = static_cast<uint16_t>(x1) / 16 * 2;
  // Rows off the plane are skipped rather than wrapped into it.
  for (int y = std::max<int>(y1, 0); y < y2 && y < kLines; ++y)
    WriteWord(static_cast<uint16_t>(y * 80 + word), mask);
  ChargerOff(false);
}

void DrawFontText(const char* text, uint16_t x, uint16_t y, int style) {
  // Takes one double-byte character; text must hold at least its two bytes.
  JisCode jis = SjisToJis(static_cast<uint8_t>(text[0]), static_cast<uint8_t>(text[1]));
  pc98::Out(0x68, 0x0B);
  pc98::Out(0xA1, jis.j2);
  pc98::Out(0xA3, static_cast<uint8_t>(jis.j1 - 0x20));
  std::array<uint8_t, 32> pattern{};
  if (pc98::Peek(0, pc98::kPatternWindowByte) & 0x40) {
    for (uint16_t i = 0; i < 16; ++i) {
      uint16_t word = pc98::PeekWord(pc98::kPatternWindowSegment, static_cast<uint16_t>(i * 2));
      // The low byte is the one at the lower address, so the pattern keeps the window's order:
      // left half, then right half of each line.
      pattern[i * 2] = static_cast<uint8_t>(word);
      pattern[i * 2 + 1] = static_cast<uint8_t>(word >> 8);
    }
  } else {
    for (int l = 0; l < 16; ++l) {
      // Bit 5 of the row register selects the left half of the line, and without it the right half
      // is read.
      pc98::Out(0xA5, static_cast<uint8_t>(l + 0x20));
      pattern[l * 2] = pc98::In(0xA9);
      pc98::Out(0xA5, static_cast<uint8_t>(l));
      pattern[l * 2 + 1] = pc98::In(0xA9);
    }
  }
  pc98::Out(0x68, 0x0A);

  ChargerOn(kChargerReadModifyWrite, style & 0x0F, true);
  int shift = x % 8;
  uint16_t start = static_cast<uint16_t>(y * 80 + x / 8);
  for (int l = 0; l < 16; ++l) {
    uint16_t row = static_cast<uint16_t>(pattern[l * 2] << 8 | pattern[l * 2 + 1]);
    // Bold adds the row rotated left by one pixel, so the leftmost pixel comes round to the right
    // edge: 8001h becomes 8003h.
    if (style & kBoldStyle) row = static_cast<uint16_t>(row | (row << 1) | (row >> 15));
    uint16_t at = static_cast<uint16_t>(start + l * 80);
    if (shift == 0) {
      pc98::Poke(0xA800, at, static_cast<uint8_t>(row >> 8));
      pc98::Poke(0xA800, static_cast<uint16_t>(at + 1), static_cast<uint8_t>(row));
    } else {
      // For shift 3 a full row FFFFh becomes 1FFFE0h, written as 1Fh, FFh, E0h.
      uint32_t wide = uint32_t{row} << (8 - shift);  // 24 bits: left, right, spill
      pc98::Poke(0xA800, at, static_cast<uint8_t>(wide >> 16));
      pc98::Poke(0xA800, static_cast<uint16_t>(at + 1), static_cast<uint8_t>(wide >> 8));
      pc98::Poke(0xA800, static_cast<uint16_t>(at + 2), static_cast<uint8_t>(wide));
    }
  }
  ChargerOff(true);
}

void ClearGraphicPlanes(int half) {
  int lines = half ? 200 : 400;
  if (pc98::Peek(0, pc98::kGraphicFeatures) & 0x02) {
    ChargerOn(kChargerTileWrite, 0, false);
    // In tile-write mode the tiles are stored whatever byte is poked, so one pass clears all four
    // planes.
    for (uint16_t i = 0; i < lines * 80; ++i) pc98::Poke(0xA800, i, 0);
    ChargerOff(false);
    return;
  }
  // Without the charger the first three planes are cleared one by one, and E000h is left as it is.
  for (int p = 0; p < 3; ++p)
    for (uint16_t i = 0; i < lines * 80; ++i) pc98::Poke(kPlaneSegments[p], i, 0);
}
