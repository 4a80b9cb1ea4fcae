// The number of set bits of a word: std::popcount where the target has the
// instruction; otherwise counted in the register, which is quicker than
// the library call std::popcount becomes there. Pixel masks are counted by
// the million when a screen is first shown.
#pragma once

#include <bit>
#include <cstdint>

namespace host {

inline int BitCount(uint64_t x) {
#if defined(__POPCNT__) || !defined(__x86_64__)
  return std::popcount(x);
#else
  x -= (x >> 1) & 0x5555555555555555;
  x = (x & 0x3333333333333333) + ((x >> 2) & 0x3333333333333333);
  x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0F;
  return static_cast<int>((x * 0x0101010101010101) >> 56);
#endif
}

}  // namespace host
