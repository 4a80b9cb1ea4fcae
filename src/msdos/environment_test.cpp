#include "msdos/environment.h"

#include <gtest/gtest.h>

#include <string>

#include "pc98/memory.h"

namespace {

std::string BlockBytes(size_t n) {
  return std::string(reinterpret_cast<const char*>(pc98::Far(msdos::kEnvironmentSegment, 0)), n);
}

TEST(Environment, LayoutStringsEmptyStringCountPath) {
  pc98::ResetMemory();
  EXPECT_EQ(msdos::BuildEnvironment({"A=1", "PATH=X"}, "A:\\KXCV.EXE"), 0u);
  EXPECT_EQ(BlockBytes(26), std::string("A=1\0PATH=X\0\0\1\0A:\\KXCV.EXE\0", 26));
  EXPECT_EQ(pc98::PeekWord(msdos::GetPspSegment(), msdos::kPspEnvironmentWord),
            msdos::kEnvironmentSegment);
}

TEST(Environment, NoStrings) {
  pc98::ResetMemory();
  msdos::BuildEnvironment({}, "A:\\K.EXE");
  EXPECT_EQ(BlockBytes(13), std::string("\0\0\1\0A:\\K.EXE\0", 13));
}

TEST(Environment, StringsThatDoNotFitAreLeftOut) {
  pc98::ResetMemory();
  std::string big = "BIG=" + std::string(20000, 'x');
  // The second big string would pass 32 KiB; the small one after it fits.
  EXPECT_EQ(msdos::BuildEnvironment({big, big, "S=1"}, "A:\\KXCV.EXE"), 1u);
  std::string block = BlockBytes(msdos::kEnvironmentBytes);
  EXPECT_EQ(block.substr(big.size() + 1, 4), std::string("S=1\0", 4));
  EXPECT_EQ(block.substr(big.size() + 5, 16), std::string("\0\1\0A:\\KXCV.EXE\0", 16));
  // Nothing was written past the block.
  EXPECT_EQ(pc98::Peek(msdos::kEnvironmentSegment + msdos::kEnvironmentBytes / 16, 0), 0);
}

TEST(Environment, TheRoomIsWhatTheStringsMayTake) {
  const std::string path = "A:\\KXCV.EXE";
  size_t room = msdos::EnvironmentRoom(path);
  EXPECT_EQ(room, msdos::kEnvironmentBytes - 4 - path.size());
  for (size_t bytes : {room, room + 1}) {
    pc98::ResetMemory();
    std::string s = "V=" + std::string(bytes - 3, 'x');  // `bytes` with its NUL
    EXPECT_EQ(msdos::BuildEnvironment({s}, path), bytes == room ? 0u : 1u) << bytes;
  }
  std::string block = BlockBytes(msdos::kEnvironmentBytes);
  EXPECT_EQ(block.substr(0, 4), std::string("\0\0\1\0", 4));  // the last one was left out
}

}  // namespace
