#include "host/picture/compositor.h"

#include <algorithm>
#include <array>

#include "pc98/font.h"
#include "pc98/memory.h"
#include "pc98/text_cell.h"

namespace host {
namespace {

uint8_t Level(uint8_t l) { return static_cast<uint8_t>((l & 15) * 17); }

// Digital palette: port A8h holds colours 3 (bits 4 to 6) and 7 (bits 0 to
// 2), AAh 1 and 5, ACh 2 and 6, AEh 0 and 4.
uint8_t DigitalValue(const pc98::DisplayState& d, uint8_t index) {
  static constexpr uint8_t kRegister[8] = {3, 1, 2, 0, 3, 1, 2, 0};
  uint8_t reg = d.digital[kRegister[index & 7]];
  return (index & 4) ? (reg & 7) : ((reg >> 4) & 7);
}

// A cell's 8 x 16 pattern, one byte a row.
pc98::Pattern8 CellPattern(uint16_t code) {
  pc98::TextCellCode cell = pc98::DecodeCell(code);
  pc98::Pattern8 rows{};
  switch (cell.form) {
    case pc98::CellForm::Byte:
      return pc98::BytePattern(cell.byte);
    case pc98::CellForm::Invalid:
      return rows;
    default: {
      pc98::Pattern16 p = pc98::JisPattern(cell.j1, cell.j2);
      int half = cell.form == pc98::CellForm::RightHalf ? 1 : 0;
      for (int r = 0; r < 16; ++r) rows[r] = p[2 * r + half];
      return rows;
    }
  }
}

}  // namespace

Rgb GraphicColour(const pc98::DisplayState& d, uint8_t index) {
  if (d.analogue) {
    const pc98::PaletteLevels& p = d.palette[index & 15];
    return {Level(p.red), Level(p.green), Level(p.blue)};
  }
  uint8_t v = DigitalValue(d, index);  // bit 0 blue, 1 red, 2 green
  return {static_cast<uint8_t>(v & 2 ? 255 : 0), static_cast<uint8_t>(v & 4 ? 255 : 0),
          static_cast<uint8_t>(v & 1 ? 255 : 0)};
}

Rgb TextColour(uint8_t attr) {
  return {static_cast<uint8_t>(attr & 0x40 ? 255 : 0), static_cast<uint8_t>(attr & 0x80 ? 255 : 0),
          static_cast<uint8_t>(attr & 0x20 ? 255 : 0)};
}

void DrawGraphicLayer(const pc98::DisplayState& d, Image& image) { DrawGraphicLines(d, image, 0, kScreenHeight); }

void DrawGraphicLines(const pc98::DisplayState& d, Image& image, int first, int count) {
  constexpr int kLineBytes = kScreenWidth / 8;
  if (!d.graphicOn) {
    std::fill_n(&image.at(0, first), count * kScreenWidth, Rgb{});
    return;
  }
  // The 16 colours once, then each pixel by its four plane bits. The
  // digital mode has three planes.
  Rgb colours[16];
  for (uint8_t i = 0; i < 16; ++i) colours[i] = GraphicColour(d, i);
  const auto& page = d.pages[d.shownPage & 1];
  const int planes = d.analogue ? 4 : 3;
  // A plane byte's eight bits spread to the low bit of eight nibbles, the
  // leftmost pixel's lowest: the four planes OR-ed together, shifted by
  // their number, give the eight pixels' colour indexes at once.
  static const std::array<uint32_t, 256> kSpread = [] {
    std::array<uint32_t, 256> spread{};
    for (int byte = 0; byte < 256; ++byte)
      for (int bit = 0; bit < 8; ++bit)
        if (byte & (0x80 >> bit)) spread[byte] |= uint32_t{1} << (4 * bit);
    return spread;
  }();
  for (int offset = first * kLineBytes; offset < (first + count) * kLineBytes; ++offset) {
    uint32_t indexes = 0;
    for (int p = 0; p < planes; ++p) indexes |= kSpread[page[p][offset]] << p;
    Rgb* out = &image.pixels[offset * 8];
    for (int bit = 0; bit < 8; ++bit) out[bit] = colours[indexes >> (4 * bit) & 15];
  }
}

void DrawTextLayer(const pc98::DisplayState& d, Image& image) {
  if (d.textOn) {
    for (int row = 0; row < pc98::kTextRows; ++row) {
      for (int col = 0; col < pc98::kTextColumns; ++col) {
        uint16_t offset = static_cast<uint16_t>((row * pc98::kTextColumns + col) * 2);
        uint8_t attr = pc98::Peek(pc98::kTextAttrSegment, offset);
        if (!(attr & 0x01)) continue;  // secret: nothing drawn
        Rgb colour = TextColour(attr);
        bool reverse = attr & 0x04;
        pc98::Pattern8 rows = CellPattern(pc98::PeekWord(pc98::kTextCodeSegment, offset));
        for (int y = 0; y < kCellHeight; ++y)
          for (int x = 0; x < kCellWidth; ++x)
            if (((rows[y] >> (7 - x)) & 1) != reverse) image.at(col * kCellWidth + x, row * kCellHeight + y) = colour;
      }
    }
  }
  if (!d.cursorShown) return;
  int cell = d.cursorOffset / 2;
  if (cell >= pc98::kTextColumns * pc98::kTextRows) return;
  int x0 = cell % pc98::kTextColumns * kCellWidth, y0 = cell / pc98::kTextColumns * kCellHeight;
  for (int y = d.cursorTop; y <= d.cursorBottom && y < kCellHeight; ++y)
    for (int x = 0; x < kCellWidth; ++x) image.at(x0 + x, y0 + y) = Rgb{255, 255, 255};
}

Image Composite() {
  Image image;
  DrawGraphicLayer(pc98::Display(), image);
  DrawTextLayer(pc98::Display(), image);
  return image;
}

}  // namespace host
