#include "host/keys/live_keys.h"

#include <gtest/gtest.h>

#include <vector>

#include "msdos/console.h"
#include "pc98/display.h"
#include "pc98/keyboard_bios.h"
#include "pc98/memory.h"
#include "support/test_machine.h"

namespace host {
namespace {

class LiveKeysTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetKeyTestMachine(); }
  // Types every queued key, each taken out of the keyboard before the next
  // goes in, as the program asking for keys does.
  static std::vector<uint16_t> TypeAll(LiveKeys& keys) {
    std::vector<uint16_t> words;
    uint16_t word;
    while (keys.TypeNext()) {
      EXPECT_TRUE(pc98::TakeKey(word));
      words.push_back(word);
      EXPECT_FALSE(pc98::KeyWaiting());
    }
    return words;
  }
};

TEST_F(LiveKeysTest, KeysOfSeveralCallsTypeInOrderOneAtATime) {
  LiveKeys keys;
  ASSERT_EQ(keys.Add("RETURN y"), 0);
  ASSERT_EQ(keys.Add("ESC"), 0);
  EXPECT_FALSE(keys.empty());
  EXPECT_EQ(TypeAll(keys), (std::vector<uint16_t>{0x1C0D, 0x1579, 0x001B}));
  EXPECT_TRUE(keys.empty());
  EXPECT_FALSE(keys.TypeNext());
}

TEST_F(LiveKeysTest, RefusedTokensQueueNothing) {
  for (const char* tokens : {"y NOSUCHKEY", "y @png:shot.png", "\"open", "SHIFT+"}) {
    LiveKeys keys;
    EXPECT_EQ(keys.Add(tokens), -1) << tokens;
    EXPECT_TRUE(keys.empty()) << tokens;
    EXPECT_FALSE(keys.TypeNext()) << tokens;
  }
}

TEST_F(LiveKeysTest, EmptyTokensAreAccepted) {
  LiveKeys keys;
  EXPECT_EQ(keys.Add("  "), 0);
  EXPECT_TRUE(keys.empty());
}

TEST_F(LiveKeysTest, TextReachesTheConsoleAsShiftJis) {
  LiveKeys keys;
  ASSERT_EQ(keys.Add("\"\xE6\xBC\xA2\xE5\xAD\x97\""), 0);  // 漢字
  std::string console;
  while (keys.TypeNext()) {
    uint8_t c;
    while (!pc98::KeyWaiting() && msdos::ReadConsoleChar(c)) console += static_cast<char>(c);
  }
  EXPECT_EQ(console, "\x8A\xBF\x8E\x9A");
}

}  // namespace
}  // namespace host
