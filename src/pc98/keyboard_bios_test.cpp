#include "pc98/keyboard_bios.h"

#include <gtest/gtest.h>

#include <vector>

#include "pc98/memory.h"

namespace pc98 {
namespace {

class KeyboardBios : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetMemory();
    ResetKeyboard();
    SetKeyWaitHook(nullptr);
    SetNoMoreKeysHook(nullptr);
  }
  void TearDown() override {
    SetKeyWaitHook(nullptr);
    SetNoMoreKeysHook(nullptr);
    SetPollWatch(nullptr);
  }
};

TEST_F(KeyboardBios, KeysComeOutInOrderAcrossTheBufferEnd) {
  uint16_t key = 0;
  for (uint16_t round = 0; round < 3; ++round) {
    for (uint16_t i = 0; i < 10; ++i) ASSERT_TRUE(PushKey(static_cast<uint16_t>(0x1000 + round * 16 + i)));
    EXPECT_EQ(Peek(0, 0x0528), 10);
    for (uint16_t i = 0; i < 10; ++i) {
      ASSERT_TRUE(PollKey(key));
      EXPECT_EQ(key, 0x1000 + round * 16 + i);
    }
  }
  EXPECT_FALSE(KeyWaiting());
  uint16_t head = PeekWord(0, 0x0524);
  EXPECT_EQ(head, PeekWord(0, 0x0526));
  EXPECT_TRUE(head >= 0x0502 && head < 0x0522 && head % 2 == 0);
}

TEST_F(KeyboardBios, FullBufferRefusesTheSeventeenthKey) {
  for (int i = 0; i < 16; ++i) ASSERT_TRUE(PushKey(0x1C0D));
  EXPECT_FALSE(PushKey(0x001B));
  uint16_t key = 0;
  int taken = 0;
  while (TakeKey(key)) {
    EXPECT_EQ(key, 0x1C0D);
    ++taken;
  }
  EXPECT_EQ(taken, 16);
}

TEST_F(KeyboardBios, EmptyBufferAsksTheHost) {
  int asked = 0;
  SetKeyWaitHook([&] {
    ++asked;
    if (asked == 3) PushKey(0x1579);
    return true;
  });
  EXPECT_EQ(ReadKey(), 0x1579);
  EXPECT_EQ(asked, 3);
  EXPECT_EQ(LastScanCode(), 0x15);

  uint16_t key = 0;
  EXPECT_FALSE(PollKey(key));  // one question per poll, nothing came
  EXPECT_EQ(asked, 4);
  EXPECT_FALSE(TakeKey(key));  // a plain take never asks
  EXPECT_EQ(asked, 4);
}

TEST_F(KeyboardBios, APollWhoseTurnRaisedAnInterruptAnswersNone) {
  // The watch raises an interrupt at the polls marked true.
  std::vector<bool> raises{true, false, true, false, false};
  size_t turn = 0;
  int watched = 0;
  SetPollWatch([&] {
    ++watched;
    return turn < raises.size() && raises[turn++];
  });
  int asked = 0;
  SetKeyWaitHook([&] {
    ++asked;
    return PushKey(0x3C00);  // a key at every hand-over, as a script types
  });
  uint16_t key = 0;
  ASSERT_TRUE(PushKey(0x3B00));  // one typed ahead
  EXPECT_FALSE(PollKey(key));    // it waits for the next turn
  EXPECT_TRUE(PollKey(key));
  EXPECT_EQ(key, 0x3B00);
  EXPECT_EQ(asked, 0);
  EXPECT_FALSE(PollKey(key));  // the host is not asked in that turn either
  EXPECT_EQ(asked, 0);
  EXPECT_TRUE(PollKey(key));
  EXPECT_EQ(key, 0x3C00);
  EXPECT_EQ(asked, 1);
  // A wait for a key watches at every turn and goes on waiting.
  EXPECT_EQ(ReadKey(), 0x3C00);
  EXPECT_EQ(watched, 5);
}

TEST_F(KeyboardBios, NoMoreKeysEndsTheWait) {
  int ended = 0;
  SetKeyWaitHook([] { return false; });
  SetNoMoreKeysHook([&] { ++ended; });
  EXPECT_EQ(ReadKey(), 0);
  uint16_t key = 1;
  EXPECT_FALSE(PollKey(key));
  EXPECT_EQ(ended, 2);
}

TEST_F(KeyboardBios, ShiftStateBit) {
  Poke(0, 0x053A, 0x10);
  SetShiftHeld(true);
  EXPECT_EQ(Peek(0, 0x053A), 0x11);
  SetShiftHeld(false);
  EXPECT_EQ(Peek(0, 0x053A), 0x10);
}

}  // namespace
}  // namespace pc98
