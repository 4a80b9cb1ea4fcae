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

  // CRT BIOS state.
  uint8_t crtMode = 0x00;      // INT 18h 0Ah / 0Bh: bit 0 set = 20 lines a screen
  uint8_t graphicMode = 0x00;  // INT 18h 42h: CH as last given
  uint8_t kcgAccess = 0;       // INT 18h 1Bh: 0 access by code, 1 by dot pattern

  // Graphic charger (ports 7Ch, 7Eh). Mode bit 7 on, bit 6 read-modify-write
  // (else tile write), bits 0 to 3 a plane left out.
  uint8_t chargerMode = 0;
  std::array<uint8_t, kPlaneCount> tiles{};
  uint8_t tileIndex = 0;  // the next tile written, in plane order

  uint8_t paletteIndex = 0;  // port A8h in analogue mode

  // Character generator (ports 68h, A1h, A3h, A5h, A9h).
  uint8_t cgMode = 0x0A;  // port 68h: 0Bh read by dot pattern, 0Ah access by code
  uint8_t cgCode2 = 0;    // port A1h: j2
  uint8_t cgCode1 = 0;    // port A3h: j1 - 20h
  uint8_t cgRow = 0;      // port A5h: row 0 to 15, plus 20h for the left byte
  bool cgPatternValid = false;
  std::array<uint8_t, 32> cgPattern{};  // of the code selected, filled on first read

  // Text GDC command in progress (ports 62h, 60h).
  uint8_t gdcCommand = 0;
  uint8_t gdcParamCount = 0;
  std::array<uint8_t, 3> gdcParams{};
};

DisplayState& Display();
// Power-on display state, and the CRT BIOS bytes of the work area: raster
// lines per row (0000:053B), the charger and the fourth plane (0000:054C),
// the pattern window (0000:054D), the charger's BIOS copy (0000:0495 on).
// Call after ResetMemory.
void ResetDisplay();

// BIOS work-area bytes of the display.
constexpr uint16_t kRasterLinesByte = 0x053B;  // lines per character row - 1
constexpr uint16_t kGraphicFeatures = 0x054C;  // bit 1 charger, bit 2 fourth plane
constexpr uint16_t kPatternWindowByte = 0x054D;  // bit 6: window at A400h
constexpr uint16_t kChargerModeCopy = 0x0495;    // then the four tiles, 0496h to 0499h

// The pattern window: 16 rows of two bytes of the selected character.
constexpr uint16_t kPatternWindowSegment = 0xA400;

// The plane of a segment (A800h 0, B000h 1, B800h 2, E000h 3) reached at
// a linear address, or -1; `offset` gets the byte within the plane.
int PlaneAt(uint32_t linear, uint16_t& offset);
// The selected character generator pattern byte: row 0 to 15, left or right half.
uint8_t PatternByte(int row, bool left);

}  // namespace pc98
