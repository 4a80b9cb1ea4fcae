#include "pc98/text_cell.h"

#include <array>
#include <bitset>
#include <optional>
#include <string>

#include "pc98/byte_charset.h"
#include "pc98/charset.h"

namespace pc98 {
namespace {

bool IsJisByte(uint8_t b) { return b >= 0x21 && b <= 0x7E; }

}  // namespace

TextCellCode DecodeCell(uint16_t code) {
  TextCellCode cell;
  uint8_t low = code & 0xFF, high = code >> 8;
  if (high == 0) {
    cell.byte = low;
    return cell;
  }
  // The low byte holds the JIS row less 20h, and bit 7 of the high byte marks the right half:
  // 2204h and A204h both give j1 24h, j2 22h.
  cell.j1 = static_cast<uint8_t>(low + 0x20);
  cell.j2 = high & 0x7F;
  if (low > 0x5E || !IsJisByte(cell.j1) || !IsJisByte(cell.j2)) {
    cell.form = CellForm::Invalid;
  } else if (low >= 0x09 && low <= 0x0B) {
    cell.form = (high & 0x80) ? CellForm::Invalid : CellForm::HalfWidthJis;
  } else {
    cell.form = (high & 0x80) ? CellForm::RightHalf : CellForm::LeftHalf;
  }
  return cell;
}

void JisToSjis(uint8_t j1, uint8_t j2, uint8_t& s1, uint8_t& s2) {
  // Two JIS rows share a lead byte: 21h and 22h both give 81h. From 5Fh on the larger offset jumps
  // from 9Fh to E0h, past the half-width katakana.
  s1 = static_cast<uint8_t>(((j1 + 1) >> 1) + (j1 <= 0x5E ? 0x70 : 0xB0));
  // Odd rows take trail bytes 40h to 9Eh without 7Fh (5Fh gives 7Eh, 60h gives 80h); even rows
  // take 9Fh to FCh.
  if (j1 & 1)
    s2 = static_cast<uint8_t>(j2 + (j2 >= 0x60 ? 0x20 : 0x1F));
  else
    s2 = static_cast<uint8_t>(j2 + 0x7E);
}

std::string JisText(uint8_t j1, uint8_t j2) {
  auto convert = [&] {
    uint8_t s[2];
    JisToSjis(j1, j2, s[0], s[1]);
    return SjisToUtf8(std::string_view(reinterpret_cast<char*>(s), 2)).value_or("");
  };
  // Codes outside the 94 by 94 square have no place in the tables, so they are converted on each
  // call.
  if (!IsJisByte(j1) || !IsJisByte(j2)) return convert();
  // Each code converted once: every frame of the terminal asks for the
  // characters on the screen, and its font for all of them.
  constexpr size_t kCodes = 94 * 94;
  static std::array<std::string, kCodes> known;
  static std::bitset<kCodes> converted;
  size_t at = static_cast<size_t>(j1 - 0x21) * 94 + static_cast<size_t>(j2 - 0x21);
  // The bit, not the string, tells whether a code was tried: a code with no Unicode form is stored
  // as an empty string and is not converted again.
  if (!converted[at]) {
    known[at] = convert();
    converted[at] = true;
  }
  return known[at];
}

// Row 29h holds the ASCII half, row 2Ah the katakana half (A1h on), row 2Bh
// the line pieces 80h to 9Fh: the codes of the single-byte set they copy.
uint8_t HalfWidthJisByte(uint8_t j1, uint8_t j2) {
  if (j1 == 0x29) return j2;
  if (j1 == 0x2A) return static_cast<uint8_t>(j2 + 0x80);
  // 21h gives 80h and 40h gives 9Fh; later codes of the row come out as a space.
  if (j2 <= 0x40) return static_cast<uint8_t>(j2 + 0x5F);
  return 0x20;
}

std::string CellText(uint16_t code) {
  TextCellCode cell = DecodeCell(code);
  std::string out;
  switch (cell.form) {
    case CellForm::Byte:
      AppendUtf8(out, ByteCodePoint(cell.byte));
      break;
    case CellForm::HalfWidthJis:
      AppendUtf8(out, ByteCodePoint(HalfWidthJisByte(cell.j1, cell.j2)));
      break;
    case CellForm::LeftHalf:
      out = JisText(cell.j1, cell.j2);
      if (out.empty()) out = "\u3013";
      break;
    case CellForm::RightHalf:
      break;
    case CellForm::Invalid:
      out.assign(1, ' ');
      break;
  }
  return out;
}

}  // namespace pc98
