#include "msdos/memory_blocks.h"

#include <gtest/gtest.h>

namespace {

TEST(MemoryBlocks, RequestIsMetInFullOrRefusedWithTheLargestBlock) {
  msdos::ResetMemoryBlocks(64);  // 4096 paragraphs
  msdos::AllocateResult a = msdos::AllocateBlock(1921);
  msdos::AllocateResult b = msdos::AllocateBlock(1921);
  ASSERT_TRUE(a.ok);
  ASSERT_TRUE(b.ok);
  EXPECT_GE(b.segment, a.segment + 1921);  // blocks do not overlap
  msdos::AllocateResult c = msdos::AllocateBlock(1921);
  EXPECT_FALSE(c.ok);
  EXPECT_EQ(c.largest, 4096 - 2 * 1921);
  // A freed block is found again, and freeing it twice fails.
  EXPECT_TRUE(msdos::FreeBlock(a.segment));
  EXPECT_FALSE(msdos::FreeBlock(a.segment));
  msdos::AllocateResult d = msdos::AllocateBlock(1000);
  ASSERT_TRUE(d.ok);
  EXPECT_EQ(d.segment, a.segment);
}

TEST(MemoryBlocks, DefaultAndLimits) {
  msdos::ResetMemoryBlocks();
  EXPECT_TRUE(msdos::AllocateBlock(static_cast<uint16_t>(msdos::kDefaultFreeKib * 64)).ok);
  EXPECT_FALSE(msdos::AllocateBlock(1).ok);
  msdos::ResetMemoryBlocks(0);
  msdos::AllocateResult none = msdos::AllocateBlock(1);
  EXPECT_FALSE(none.ok);
  EXPECT_EQ(none.largest, 0);
  msdos::ResetMemoryBlocks(100000);  // more than the machine has: its most
  EXPECT_TRUE(msdos::AllocateBlock(static_cast<uint16_t>(msdos::kMaxFreeKib * 64)).ok);
}

}  // namespace
