#include "input/keyboard.h"

#include <gtest/gtest.h>

#include <vector>

#include "msdos/console.h"
#include "pc98/interrupts.h"
#include "pc98/keyboard_bios.h"
#include "pc98/memory.h"
#include "screen/test_machine.h"

namespace {

class Keyboard : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetMachineAndApp();
    pc98::SetKeyWaitHook(nullptr);
    pc98::SetNoMoreKeysHook(nullptr);
    handOvers = 0;
  }
  void TearDown() override {
    pc98::SetKeyWaitHook(nullptr);
    pc98::SetNoMoreKeysHook(nullptr);
  }
  // A host that counts and gives nothing.
  void CountHandOvers(bool more) {
    pc98::SetKeyWaitHook([this, more] {
      ++handOvers;
      return more;
    });
  }
  int handOvers = 0;
};

TEST_F(Keyboard, ConsoleKeysCarryTheScanCodeOfTheKeyPushedLast) {
  pc98::PushKey(0x1E61);  // a
  pc98::PushKey(0x3062);  // b
  KeyCode key = 0;
  ASSERT_TRUE(ReadConsoleKey(key));
  EXPECT_EQ(key, 0x3061);  // a's character, b's scan code
  ASSERT_TRUE(ReadConsoleKey(key));
  EXPECT_EQ(key, 0x3062);
  msdos::TypeConsoleText("\x88\x9f");  // from the front end after b
  ASSERT_TRUE(ReadConsoleKey(key));
  EXPECT_EQ(key, 0x3088);
  ASSERT_TRUE(ReadConsoleKey(key));
  EXPECT_EQ(key, 0x309F);
  pc98::PushKey(0x6200);  // f1: its assigned bytes carry its scan code
  ASSERT_TRUE(ReadConsoleKey(key));
  EXPECT_EQ(key, 0x621B);
  ASSERT_TRUE(ReadConsoleKey(key));
  EXPECT_EQ(key, 0x6253);
  EXPECT_FALSE(ReadConsoleKey(key));
}

TEST_F(Keyboard, PollKeyAnswersZeroOnAnEmptyBuffer) {
  EXPECT_EQ(PollKey(), 0);  // no host at all
  CountHandOvers(true);
  EXPECT_EQ(PollKey(), 0);
  EXPECT_EQ(handOvers, 1);  // asked once, not waited on
  pc98::PushKey(0x1C0D);
  EXPECT_EQ(PollKey(), kKeyReturn);
  EXPECT_EQ(handOvers, 1);
  pc98::PushKey(0x0000);  // cannot be told from no key
  EXPECT_EQ(PollKey(), 0);
}

TEST_F(Keyboard, WaitKeyTakesTheKeyTheHostGives) {
  pc98::SetKeyWaitHook([this] {
    if (++handOvers == 3) pc98::PushKey(kKeyEsc);
    return true;
  });
  EXPECT_EQ(WaitKey(), kKeyEsc);
  EXPECT_EQ(handOvers, 3);
}

TEST_F(Keyboard, DiscardPendingKeysLeavesNothingAndNeverAsksTheHost) {
  CountHandOvers(true);
  pc98::PushKey(0x6200);
  KeyCode key = 0;
  ASSERT_TRUE(ReadConsoleKey(key));
  EXPECT_EQ(key, 0x621B);
  pc98::PushKey(0x1E61);
  msdos::TypeConsoleText("xy");
  DiscardPendingKeys();
  EXPECT_EQ(handOvers, 0);
  EXPECT_FALSE(pc98::KeyWaiting());
  EXPECT_FALSE(ReadConsoleKey(key));  // the S of f1 is gone too
  EXPECT_EQ(handOvers, 1);
}

TEST_F(Keyboard, ClearKeyBufferResetsThePointersAndTheCount) {
  for (KeyCode k : {0x1E61, 0x3062, 0x1C0D}) pc98::PushKey(k);
  EXPECT_EQ(PollKey(), 0x1E61);
  EXPECT_NE(pc98::PeekWord(0, 0x0524), 0x0502);
  ClearKeyBuffer();
  EXPECT_EQ(pc98::PeekWord(0, 0x0524), 0x0502);
  EXPECT_EQ(pc98::PeekWord(0, 0x0526), 0x0502);
  EXPECT_EQ(pc98::Peek(0, 0x0528), 0);
  EXPECT_TRUE(pc98::InterruptsEnabled());
  EXPECT_EQ(PollKey(), 0);
  pc98::PushKey(kKeyTab);  // the buffer works on from its first slot
  EXPECT_EQ(pc98::PeekWord(0, 0x0502), kKeyTab);
  EXPECT_EQ(PollKey(), kKeyTab);
}

TEST_F(Keyboard, ShiftHeldIsBit0OfTheShiftState) {
  EXPECT_FALSE(ShiftHeld());
  pc98::Poke(0, 0x053A, 0x01);
  EXPECT_TRUE(ShiftHeld());
  pc98::Poke(0, 0x053A, 0xFE);
  EXPECT_FALSE(ShiftHeld());
}

}  // namespace
