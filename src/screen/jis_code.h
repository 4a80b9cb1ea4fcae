// Shift-JIS to JIS X 0208, as the text cells and the character generator
// take double-byte characters.
#pragma once

#include <cstdint>

struct JisCode {
  uint8_t j1, j2;
};

constexpr bool IsTrailByte(uint8_t b) { return b >= 0x40 && b != 0x7F && b <= 0xFC; }

constexpr JisCode SjisToJis(uint8_t s1, uint8_t s2) {
  int j1 = (s1 <= 0x9F ? s1 - 0x70 : s1 - 0xB0) * 2 - 1;
  int j2;
  if (s2 >= 0x9F) {
    ++j1;
    j2 = s2 - 0x7E;
  } else if (s2 >= 0x80) {
    j2 = s2 - 0x20;
  } else {
    j2 = s2 - 0x1F;
  }
  return {static_cast<uint8_t>(j1), static_cast<uint8_t>(j2)};
}
