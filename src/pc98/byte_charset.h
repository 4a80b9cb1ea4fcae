// The PC-9801's single-byte character set (ANK) as Unicode: ASCII, the
// box-drawing and block codes 80h to 9Fh, half-width katakana A1h to DFh,
// graphic symbols E0h to FFh, and visible symbols for the control codes.
#pragma once

#include <cstdint>

namespace pc98 {

// The character the byte shows as, always a printable, narrow one.
char32_t ByteCodePoint(uint8_t code);

}  // namespace pc98
