#include "host/terminal/bit_count.h"

#include <gtest/gtest.h>

#include <bit>
#include <random>

namespace {

// The instruction where the processor has it, the register's count
// otherwise: either way the library's count, for edge words and random ones.
TEST(BitCount, AgreesWithTheLibrary) {
  for (uint64_t x : {uint64_t{0}, uint64_t{1}, ~uint64_t{0}, uint64_t{1} << 63, uint64_t{0x5555555555555555},
                     uint64_t{0xFFFF}, uint64_t{0x8000000000000001}})
    EXPECT_EQ(host::BitCount(x), std::popcount(x)) << x;
  std::mt19937_64 random(7);
  for (int i = 0; i < 10000; ++i) {
    uint64_t x = random() & random();  // sparser words as well
    ASSERT_EQ(host::BitCount(x), std::popcount(x)) << x;
  }
}

}  // namespace
