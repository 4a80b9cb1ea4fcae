#include "host/keys/typed_key.h"

#include <gtest/gtest.h>

#include "host/keys/key_queue.h"
#include "msdos/console.h"
#include "pc98/display.h"
#include "pc98/keyboard_bios.h"
#include "pc98/memory.h"
#include "support/test_machine.h"

namespace host {
namespace {

TypedKey Text(std::string sjis) {
  TypedKey key;
  key.consoleText = std::move(sjis);
  return key;
}

TEST(CharacterKey, AsciiOnItsKeyKanaOnTheKanaKeysTheRestAsFrontEndText) {
  struct Case {
    const char* utf8;
    TypedKey key;
  };
  const Case cases[] = {
      {"y", WordKey(0x1579)},
      {"Q", WordKey(0x1051, true)},       // a capital: SHIFT held
      {" ", WordKey(0x3420)},
      {"~", WordKey(0x0C7E, true)},
      {"\xef\xbe\x9d", WordKey(0x15DD)},  // ﾝ on the Y key
      {"\xef\xbd\xa7", WordKey(0x03A7, true)},  // ｧ: SHIFT with the 3 key
      {"\xe5\xb1\xb1", Text("\x8e\x52")},    // 山
      {"\xe3\x81\x82", Text("\x82\xa0")},    // あ
      {"\xe2\x91\xa0", Text("\x87\x40")},    // ① (an NEC row)
      {"\xf0\x9f\x98\x80", BellKey()},          // an emoji has no Shift-JIS form
      {"\xea\xb0\x80", BellKey()},              // nor has Hangul
      {"\xc3", BellKey()},                      // half a character
  };
  for (const Case& c : cases) EXPECT_EQ(CharacterKey(c.utf8), c.key) << c.utf8;
}

class TypeKeyTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetKeyTestMachine(); }
  std::string ConsoleText() {
    std::string out;
    uint8_t c;
    while (msdos::ReadConsoleChar(c)) out += static_cast<char>(c);
    return out;
  }
};

TEST_F(TypeKeyTest, WordsGoToTheKeyBufferTextToTheConsole) {
  TypeKey(WordKey(0x1051, true));
  uint16_t word = 0;
  ASSERT_TRUE(pc98::TakeKey(word));
  EXPECT_EQ(word, 0x1051);
  EXPECT_EQ(pc98::Far(0, 0x053A)[0] & 1, 1);  // SHIFT held while it is read
  TypeKey(Text("\x8e\x52\x93\x63"));
  EXPECT_FALSE(pc98::KeyWaiting());
  EXPECT_EQ(pc98::Far(0, 0x053A)[0] & 1, 0);
  EXPECT_EQ(ConsoleText(), "\x8e\x52\x93\x63");
}

TEST_F(TypeKeyTest, TheQueueTypesOneKeyAtATimeAndCutsAnEndlessPaste) {
  KeyQueue queue;
  EXPECT_FALSE(queue.TypeNext());
  for (size_t i = 0; i < KeyQueue::kMaxQueued + 10; ++i) queue.Add(WordKey(static_cast<uint16_t>(0x1000 + i % 256)));
  size_t typed = 0;
  uint16_t word = 0;
  while (queue.TypeNext()) {
    ASSERT_TRUE(pc98::TakeKey(word));
    EXPECT_FALSE(pc98::KeyWaiting());  // one at a time
    EXPECT_EQ(word, 0x1000 + typed % 256);
    ++typed;
  }
  EXPECT_EQ(typed, KeyQueue::kMaxQueued);
  EXPECT_TRUE(queue.empty());
}

}  // namespace
}  // namespace host
