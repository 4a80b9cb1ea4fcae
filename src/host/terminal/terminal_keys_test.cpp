#include "host/terminal/terminal_keys.h"

#include <gtest/gtest.h>
#include <ncurses.h>

namespace host {
namespace {

TEST(TerminalKeys, KeysAsPc98Words) {
  struct Case {
    int value;
    bool isKeyCode;
    std::vector<uint16_t> words;
    bool shift;
  };
  const Case cases[] = {
      {'q', false, {0x1071}, false},      {'Y', false, {0x1559}, false},
      {' ', false, {0x3420}, false},      {0x1B, false, {0x001B}, false},
      {'\r', false, {0x1C0D}, false},     {'\t', false, {0x0F09}, false},
      {0x7F, false, {0x0E08}, false},     {0x01, false, {0x1D01}, false},  // CTRL+A
      {0x13, false, {0x1E13}, false},     {0x3042, false, {0x0082, 0x00A0}, false},
      {0xFF71, false, {0x00B1}, false},   {KEY_UP, true, {0x3A00}, false},
      {KEY_DOWN, true, {0x3D00}, false},  {KEY_SLEFT, true, {0x3B00}, true},
      {KEY_NPAGE, true, {0x3600}, false}, {KEY_PPAGE, true, {0x3700}, false},
      {KEY_END, true, {0x3F00}, false},   {KEY_F(1), true, {0x6200}, false},
      {KEY_F(10), true, {0x6B00}, false}, {KEY_BACKSPACE, true, {0x0E08}, false},
  };
  for (const Case& c : cases) {
    TypedKey key;
    ASSERT_TRUE(TerminalKey(c.value, c.isKeyCode, key)) << c.value;
    EXPECT_EQ(key.words, c.words) << c.value;
    EXPECT_EQ(key.shift, c.shift) << c.value;
  }
  TypedKey key;
  EXPECT_FALSE(TerminalKey(KEY_F(12), true, key));
  EXPECT_FALSE(TerminalKey(0x20AC, false, key));  // no Shift-JIS code
}

}  // namespace
}  // namespace host
