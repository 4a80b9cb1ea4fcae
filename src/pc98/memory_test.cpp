#include "pc98/memory.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace pc98 {
namespace {

// Every byte reads as zero after a reset, wherever it was written: the
// first, the last, and bytes spread over every page.
TEST(Memory, ResetClearsEveryByte) {
  uint8_t* base = Far(0, 0);
  for (uint32_t linear = 0; linear < kMemorySize; linear += 4093) base[linear] = 0xA5;
  base[kMemorySize - 1] = 1;
  ResetMemory();
  uint32_t nonzero = 0;
  for (uint32_t linear = 0; linear < kMemorySize; ++linear) nonzero += base[linear] != 0;
  EXPECT_EQ(nonzero, 0u);
  base[17] = 3;  // and it is memory still
  EXPECT_EQ(Peek(1, 1), 3);
  ResetMemory();
}

}  // namespace
}  // namespace pc98
