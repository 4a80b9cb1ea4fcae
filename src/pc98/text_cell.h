// What a text VRAM code word holds: a single-byte character, the one-cell
// form of a half-width JIS character (rows 29h to 2Bh), or the left or right
// half of a double-byte character.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "pc98/utf8.h"

namespace pc98 {

enum class CellForm { Byte, HalfWidthJis, LeftHalf, RightHalf, Invalid };

struct TextCellCode {
  CellForm form = CellForm::Byte;
  uint8_t byte = 0;        // Byte: the character code
  uint8_t j1 = 0, j2 = 0;  // the JIS code of the other forms
};

TextCellCode DecodeCell(uint16_t code);

// Shift-JIS bytes of the JIS code (j1, j2), both 21h to 7Eh.
void JisToSjis(uint8_t j1, uint8_t j2, uint8_t& s1, uint8_t& s2);
// The UTF-8 text of the double-byte character (j1, j2); empty when it has
// no Unicode form.
std::string JisText(uint8_t j1, uint8_t j2);

// The single-byte code a half-width JIS character of rows 29h to 2Bh
// stands for.
uint8_t HalfWidthJisByte(uint8_t j1, uint8_t j2);

// The text a cell shows, as UTF-8: one printable character for a
// single-byte or one-cell code and for the left half of a double-byte
// character (the whole character), nothing for a right half. A code with
// no character shows as U+3013 (left half) or a space.
std::string CellText(uint16_t code);

}  // namespace pc98
