// A field in its 49-byte slot: its length, and filling it.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "convert/record.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// strlen of a field in its slot: where the host has the instructions, the
// terminator is looked for in the first 48 bytes sixteen at a time, with
// no loop per byte and no call (fields are written by the hundred
// thousand).
inline size_t FieldLength(const char* field) {
#if defined(__SSE2__)
  static_assert(kFieldBytes == 48);
  uint64_t nuls = uint64_t{field[kFieldBytes] == '\0'} << kFieldBytes;
  for (int i = 0; i < 3; ++i) {
    __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(field + 16 * i));
    nuls |= uint64_t{static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_setzero_si128())))}
            << (16 * i);
  }
  if (nuls != 0) return static_cast<size_t>(std::countr_zero(nuls));
#endif
  return std::strlen(field);
}

// The slot holds the `length` bytes at `from`, then `fill` to its 48th
// byte, then the terminator. Where the host has the instructions and
// `from` has 48 bytes to read (`wholeSlotReadable`), all 48 go in sixteen
// at a time, those past `length` replaced by a mask: no copy and no fill
// of a varying length, which the readers of address data and CSV make
// for every field.
inline void FillSlot(char* field, const char* from, size_t length, char fill, bool wholeSlotReadable) {
#if defined(__SSE2__)
  if (wholeSlotReadable) {
    static_assert(kFieldBytes == 48);
    // From `48 - length` on: ones for as many bytes as the text has, then
    // zeros; each byte is then the fill with the text's bits put in where
    // the mask is set.
    alignas(16) static constexpr unsigned char kKeep[2 * kFieldBytes] = {
        255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
        255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
        255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    const unsigned char* keep = kKeep + kFieldBytes - length;
    const __m128i fills = _mm_set1_epi8(fill);
    for (int i = 0; i < 3; ++i) {
      __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 16 * i));
      __m128i kept = _mm_loadu_si128(reinterpret_cast<const __m128i*>(keep + 16 * i));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(field + 16 * i),
                       _mm_xor_si128(fills, _mm_and_si128(kept, _mm_xor_si128(bytes, fills))));
    }
    field[kFieldBytes] = '\0';
    return;
  }
#endif
  (void)wholeSlotReadable;
  std::memcpy(field, from, length);
  std::memset(field + length, fill, kFieldBytes - length);
  field[kFieldBytes] = '\0';
}
