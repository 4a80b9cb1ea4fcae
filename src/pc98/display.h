// The display hardware's state, as the frontends read it: the graphic
// pages, page selects, palette and the hardware text cursor. The text
// cells themselves are memory: codes at A000:0000, attributes at A200:0000,
// one word per cell, 160 bytes a row.
#pragma once

#include <array>
#include <cstdint>

namespace pc98 {

constexpr uint16_t kTextCodeSegment = 0xA000;
constexpr uint16_t kTextAttrSegment = 0xA200;
constexpr int kTextColumns = 80;
constexpr int kTextRows = 25;
constexpr int kPlaneBytes = 32000;  // 400 lines of 80 bytes
constexpr int kPlaneCount = 4;      // planes A800h, B000h, B800h, E000h: index bits 0 to 3

struct PaletteLevels {
  uint8_t red = 0, green = 0, blue = 0;  // 0 to 15
};

using Plane = std::array<uint8_t, kPlaneBytes>;

struct DisplayState {
  bool textOn = true;      // INT 18h 0Ch / 0Dh
  bool graphicOn = false;  // INT 18h 40h / 41h
  uint8_t shownPage = 0;   // port A4h
  uint8_t drawPage = 0;    // port A6h
  bool analogue = false;   // port 6Ah: 16-colour analogue palette mode
  std::array<PaletteLevels, 16> palette{};                 // the analogue palette
  std::array<uint8_t, 4> digital{0x37, 0x15, 0x26, 0x04};  // ports A8h, AAh, ACh, AEh in digital mode
  std::array<std::array<Plane, kPlaneCount>, 2> pages{};   // [page][plane]

  // Hardware text cursor.
  bool cursorShown = false;
  uint16_t cursorOffset = 0;  // byte offset of its cell in text VRAM
  uint8_t cursorTop = 0;      // first raster line covered (0 to 15)
  uint8_t cursorBottom = 15;  // last raster line covered
};

DisplayState& Display();
void ResetDisplay();

}  // namespace pc98
