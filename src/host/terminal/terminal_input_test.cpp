#include "host/terminal/terminal_input.h"

#include <gtest/gtest.h>

#include "host/keys/keyboard_layout.h"
#include "msdos/console.h"
#include "pc98/display.h"
#include "pc98/keyboard_bios.h"
#include "pc98/memory.h"
#include "support/test_machine.h"

namespace host {
namespace {

using std::chrono::milliseconds;

class TerminalInputTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetKeyTestMachine(); }
  // Types keys as the program would ask for them: one each time none waits.
  std::vector<uint16_t> TypeAll(TerminalInput& input, TerminalInput::Clock::time_point now) {
    std::vector<uint16_t> words;
    while (input.TypeNext(now, [this] { ++bells; })) {
      uint16_t key;
      while (pc98::TakeKey(key)) words.push_back(key);
    }
    return words;
  }
  int bells = 0;
  TerminalInput::Clock::time_point t0 = TerminalInput::Clock::now();
};

TEST_F(TerminalInputTest, OneKeyEachTimeNoneWaitsSoAPasteLosesNothing) {
  TerminalInput input;
  std::string paste;
  std::vector<uint16_t> expected;
  for (int i = 0; i < 100; ++i) {
    paste += static_cast<char>('a' + i % 26);
    expected.push_back(AsciiKey(static_cast<uint8_t>('a' + i % 26))->word);
  }
  input.Add(paste, t0);
  ASSERT_TRUE(input.TypeNext(t0, nullptr));
  uint16_t key;
  ASSERT_TRUE(pc98::TakeKey(key));
  EXPECT_EQ(key, 0x1D61);
  EXPECT_FALSE(pc98::KeyWaiting());  // one at a time
  EXPECT_EQ(input.WaitMs(t0, 20), 0);  // more keys wait: no waiting for the terminal
  std::vector<uint16_t> rest = TypeAll(input, t0);
  expected.erase(expected.begin());
  EXPECT_EQ(rest, expected);
  EXPECT_EQ(input.WaitMs(t0, 20), 20);
}

TEST_F(TerminalInputTest, EscapeAloneIsTypedOnceTheTimeoutHasPassed) {
  TerminalInput input;
  input.Add("\x1b", t0);
  EXPECT_FALSE(input.TypeNext(t0, nullptr));
  EXPECT_EQ(input.WaitMs(t0, 20), 20);
  EXPECT_EQ(input.WaitMs(t0 + milliseconds(10), 20), 15);
  EXPECT_FALSE(input.TypeNext(t0 + milliseconds(24), nullptr));
  EXPECT_EQ(TypeAll(input, t0 + milliseconds(kEscapeTimeoutMs)), std::vector<uint16_t>{0x001B});
  // The rest of a sequence that comes in time makes it one key.
  input.Add("\x1b", t0);
  EXPECT_FALSE(input.TypeNext(t0 + milliseconds(5), nullptr));
  input.Add("[1;2D", t0 + milliseconds(6));
  EXPECT_EQ(TypeAll(input, t0 + milliseconds(6)), std::vector<uint16_t>{0x3B00});
  EXPECT_EQ(pc98::Peek(0, 0x053A) & 1, 1);  // with SHIFT
}

TEST_F(TerminalInputTest, FrontEndTextThroughTheConsoleAndTheBell) {
  TerminalInput input;
  input.Add("\xe6\xbc\xa2\xe2\x82\xac\xef\xbe\x9d", t0);  // 漢, the euro sign, ﾝ
  ASSERT_TRUE(input.TypeNext(t0, [this] { ++bells; }));
  EXPECT_EQ(bells, 1);
  EXPECT_FALSE(pc98::KeyWaiting());
  uint8_t c;
  std::string text;
  while (msdos::ReadConsoleChar(c) && !pc98::KeyWaiting()) text += static_cast<char>(c);
  EXPECT_EQ(text, "\x8a\xbf");
  EXPECT_EQ(TypeAll(input, t0), std::vector<uint16_t>{0x15DD});
}

}  // namespace
}  // namespace host
