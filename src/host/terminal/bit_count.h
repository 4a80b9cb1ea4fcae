// The number of set bits of a word: std::popcount where the target has the
// instruction. The x86-64 baseline lacks it, but nearly every x86-64
// processor has it: there it is used where the processor reports it, and
// the bits are otherwise counted in the register, which is quicker than
// the library call std::popcount becomes. Pixel masks are counted by the
// million when a screen is first shown.
#pragma once

#include <bit>
#include <cstdint>

namespace host {

#if !defined(__POPCNT__) && defined(__x86_64__)
inline const bool kHasPopcnt = [] {
  __builtin_cpu_init();  // this may run before the runtime's own call
  return __builtin_cpu_supports("popcnt") != 0;
}();
#endif

inline int BitCount(uint64_t x) {
#if defined(__POPCNT__) || !defined(__x86_64__)
  return std::popcount(x);
#else
  if (kHasPopcnt) {
    uint64_t n;
    __asm__("popcnt %1, %0" : "=r"(n) : "r"(x));
    return static_cast<int>(n);
  }
  x -= (x >> 1) & 0x5555555555555555;
  x = (x & 0x3333333333333333) + ((x >> 2) & 0x3333333333333333);
  x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0F;
  return static_cast<int>((x * 0x0101010101010101) >> 56);
#endif
}

}  // namespace host
