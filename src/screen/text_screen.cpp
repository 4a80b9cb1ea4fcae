#include "screen/text_screen.h"

#include <algorithm>

#include "pc98/crt_bios.h"
#include "pc98/display.h"
#include "pc98/memory.h"
#include "pc98/ports.h"
#include "msdos/console.h"
#include "screen/jis_code.h"

namespace {

using pc98::kTextAttrSegment;
using pc98::kTextCodeSegment;

// The cell writer's state between calls: a lead byte waiting for its trail.
bool pending = false;
uint8_t pendingLead = 0;

// Text VRAM (8 KiB of codes, 8 KiB of attributes) is plain memory: its
// words are stored straight, without the address decoding the graphic
// planes need, since the record preview is rewritten after every entry of
// a conversion. Anything past it goes the general way.
constexpr uint16_t kTextVramBytes = 0x2000;
// The machine's memory is one static block, so these never move.
uint8_t* const textCodes = pc98::Far(kTextCodeSegment, 0);
uint8_t* const textAttrs = pc98::Far(kTextAttrSegment, 0);
inline uint8_t* TextVram(uint16_t segment) { return segment == kTextCodeSegment ? textCodes : textAttrs; }
void StoreWord(uint16_t segment, uint16_t offset, uint16_t word) {
  if (offset >= kTextVramBytes - 1) {
    pc98::PokeWord(segment, offset, word);
    return;
  }
  uint8_t* p = TextVram(segment) + offset;
  p[0] = static_cast<uint8_t>(word);
  p[1] = static_cast<uint8_t>(word >> 8);
}

void StoreCode(uint16_t offset, uint16_t code) { StoreWord(kTextCodeSegment, offset, code); }

void FillWords(uint16_t segment, uint16_t start, uint16_t width, uint16_t height, uint16_t word) {
  for (uint16_t r = 0; r < height; ++r) {
    uint16_t rowStart = static_cast<uint16_t>(start + r * 160);
    if (uint32_t{rowStart} + width * 2u <= kTextVramBytes) {
      uint8_t* p = TextVram(segment) + rowStart;
      for (uint16_t c = 0; c < width; ++c, p += 2) {
        p[0] = static_cast<uint8_t>(word);
        p[1] = static_cast<uint8_t>(word >> 8);
      }
      continue;
    }
    for (uint16_t c = 0; c < width; ++c)
      StoreWord(segment, static_cast<uint16_t>(rowStart + c * 2), word);
  }
}

}  // namespace

CellRect NormalizeRect(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  auto lift = [](uint16_t v) { return v == 0 ? uint16_t{1} : v; };
  return {lift(x1), lift(y1), lift(x2), lift(y2)};
}

uint16_t CellOffset(uint16_t col, uint16_t row) {
  return static_cast<uint16_t>((row - 1) * 160 + (col - 1) * 2);
}

void PutCell(uint16_t col, uint16_t row, uint16_t code) {
  StoreCode(CellOffset(col, row), code & 0xFF);
}

bool IsLeadByte(uint8_t byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xEF); }

uint16_t PutTextByte(uint16_t offset, uint8_t byte) {
  if (pending) {
    pending = false;
    if (IsTrailByte(byte)) {
      JisCode jis = SjisToJis(pendingLead, byte);
      uint8_t low = static_cast<uint8_t>(jis.j1 - 0x20);
      uint16_t left = static_cast<uint16_t>(jis.j2 << 8 | low);
      StoreCode(offset, left);
      // Rows 29h to 2Bh are the half-width characters: one cell, no right half.
      if (low >= 0x09 && low <= 0x0B) return static_cast<uint16_t>(offset + 2);
      StoreCode(static_cast<uint16_t>(offset + 2), static_cast<uint16_t>(left | 0x8000));
      return static_cast<uint16_t>(offset + 4);
    }
    // Not a trail byte: the character's first cell is skipped, unchanged,
    // and the byte starts afresh.
    offset = static_cast<uint16_t>(offset + 2);
  }
  if (IsLeadByte(byte)) {
    pending = true;
    pendingLead = byte;
    return offset;
  }
  StoreCode(offset, byte);
  return static_cast<uint16_t>(offset + 2);
}

void PutText(uint16_t col, uint16_t row, std::string_view text) {
  pending = false;
  uint16_t offset = CellOffset(col, row);
  for (char c : text) {
    uint8_t byte = static_cast<uint8_t>(c);
    if (byte == 0) break;
    // Single-byte characters, the most of any text, go straight in.
    if (!pending && byte < 0x81 && offset < kTextVramBytes - 1) {
      uint8_t* p = textCodes + offset;
      p[0] = byte;
      p[1] = 0;
      offset = static_cast<uint16_t>(offset + 2);
      continue;
    }
    offset = PutTextByte(offset, byte);
  }
}

void ClearRect(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2) {
  CellRect r = NormalizeRect(x1, y1, x2, y2);
  ClearBlock(CellOffset(r.x1, r.y1), static_cast<uint16_t>(r.x2 - r.x1 + 1),
             static_cast<uint16_t>(r.y2 - r.y1 + 1));
}

void ClearBlock(uint16_t offset, uint16_t width, uint16_t height) {
  FillWords(kTextCodeSegment, offset, width, height, 0x0020);
  FillWords(kTextAttrSegment, offset, width, height, kClearAttr);
}

void SetAttrRect(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, int colour, int effect) {
  CellRect r = NormalizeRect(x1, y1, x2, y2);
  // A colour above 7 (a ColorCode of 8, 9 or past 17, which no setting
  // gives) simply wraps in the attribute byte; nothing more is made of it.
  uint8_t attr = static_cast<uint8_t>(colour * 32 + 1 + effect);
  FillWords(kTextAttrSegment, CellOffset(r.x1, r.y1), static_cast<uint16_t>(r.x2 - r.x1 + 1),
            static_cast<uint16_t>(r.y2 - r.y1 + 1), attr);
}

int SetCursorVisible(int on) {
  if (on)
    pc98::ShowCursor();
  else
    pc98::HideCursor();
  return 0;
}

void SetCursorPos(uint16_t col, uint16_t row) {
  if (col == 0) col = 1;
  if (row == 0) row = 1;
  pc98::Poke(msdos::kDosWorkSegment, msdos::kConsoleCursorRow, static_cast<uint8_t>(row - 1));
  pc98::Poke(msdos::kDosWorkSegment, msdos::kConsoleCursorColumn, static_cast<uint8_t>(col - 1));
  pc98::SetCursorPosition(CellOffset(col, row));
}

void SetCursorShape(int shortCursor) {
  // The four bytes of the cursor-form command go out together; nothing else
  // here talks to the text GDC in between, so no interrupt guard is needed.
  uint8_t lr = pc98::Peek(0, pc98::kRasterLinesByte);
  pc98::Out(0x62, 0x4B);
  pc98::Out(0x60, static_cast<uint8_t>(lr + 0x80));
  pc98::Out(0x60, static_cast<uint8_t>(shortCursor == 1 ? 0xC0 + (lr - 2) : 0xC0));
  pc98::Out(0x60, static_cast<uint8_t>(lr * 8 + 3));
}
