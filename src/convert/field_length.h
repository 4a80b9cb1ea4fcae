// The length of a field in its 49-byte slot.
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
