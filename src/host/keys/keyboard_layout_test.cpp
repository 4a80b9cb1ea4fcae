#include "host/keys/keyboard_layout.h"

#include <gtest/gtest.h>

#include <set>

namespace host {
namespace {

// Every half-width katakana has a key on the kana keyboard, each its own.
TEST(KeyboardLayout, KanaKeyboardHasEveryKanaOnce) {
  std::set<uint16_t> words;
  std::set<uint8_t> scans;
  for (int kana = 0xA1; kana <= 0xDF; ++kana) {
    std::optional<KeyStroke> key = KanaKey(static_cast<uint8_t>(kana));
    ASSERT_TRUE(key) << std::hex << kana;
    EXPECT_EQ(key->word & 0xFF, kana);
    words.insert(key->word);
    if (!key->shift) {
      EXPECT_TRUE(scans.insert(static_cast<uint8_t>(key->word >> 8)).second) << std::hex << kana;
    }
  }
  EXPECT_EQ(words.size(), 63u);
  EXPECT_EQ(scans.size(), 48u);  // every key cap has its unshifted kana
  EXPECT_FALSE(KanaKey(0xA0));
  EXPECT_FALSE(KanaKey(0xE0));
}

TEST(KeyboardLayout, KeysOfCharacters) {
  struct Case {
    std::optional<KeyStroke> got;
    KeyStroke want;
  };
  const Case cases[] = {
      {KanaKey(0xDD), {0x15DD, false}},  // ﾝ on Y
      {KanaKey(0xAF), {0x29AF, true}},   // ｯ: SHIFT with Z
      {KanaKey(0xDB), {0x33DB, false}},  // ﾛ on the _ key
      {AsciiKey('a'), {0x1D61, false}},
      {AsciiKey('A'), {0x1D41, true}},
      {AsciiKey('='), {0x0B3D, true}},
      {AsciiKey(' '), {0x3420, false}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(c.got) << std::hex << c.want.word;
    EXPECT_EQ(*c.got, c.want) << std::hex << c.want.word;
  }
  EXPECT_FALSE(AsciiKey(0x7F));
  EXPECT_FALSE(AsciiKey(0x1B));
  EXPECT_EQ(ControlKeyWord('['), 0x1B1B);
  EXPECT_EQ(ControlKeyWord('m'), 0x2F0D);
  EXPECT_EQ(ControlKeyWord('1'), std::nullopt);
  EXPECT_EQ(KeypadWord('1'), 0x4A31);
  EXPECT_EQ(KeypadWord('0'), 0x4E30);
  EXPECT_EQ(NamedKeyWord("STOP"), 0x6000);
  EXPECT_EQ(FunctionKeyWord(10), 0x6B00);
}

}  // namespace
}  // namespace host
