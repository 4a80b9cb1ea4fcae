#include "pc98/text_cell.h"

#include <gtest/gtest.h>

namespace pc98 {
namespace {

TEST(TextCell, TextOfEachForm) {
  struct Case {
    uint16_t code;
    const char* text;
  };
  const Case cases[] = {
      {0x0041, "A"},
      {0x005C, "\\"},
      {0x0000, " "},
      {0x000D, "\u240D"},  // control codes show as symbols
      {0x001C, "\u2192"},
      {0x0095, "\u2500"},
      {0x0098, "\u250C"},
      {0x009F, "\u256F"},
      {0x008F, "\u253C"},
      {0x00B1, "\uFF71"},
      {0x00DF, "\uFF9F"},
      {0x2204, "\u3042"},  // left half of JIS 2422
      {0xA204, ""},        // its right half adds nothing
      {0x4109, "A"},       // one-cell form of row 29h
      {0x310A, "\uFF71"},  // row 2Ah: the katakana half
      {0x360B, "\u2500"},  // row 2Bh: the line pieces
      {0x210D, "\u2460"},  // NEC row 2Dh
      {0x210F, "\u3013"},  // a JIS code with no character
      {0x7F01, " "},       // not a JIS code at all
      {0xC109, " "},       // a one-cell code has no right half
  };
  for (const Case& c : cases) EXPECT_EQ(CellText(c.code), c.text) << std::hex << c.code;
}

TEST(TextCell, EverySingleByteCodeIsOnePrintableCharacter) {
  for (int code = 0; code < 256; ++code) {
    std::string text = CellText(static_cast<uint16_t>(code));
    ASSERT_FALSE(text.empty()) << code;
    unsigned char first = static_cast<unsigned char>(text[0]);
    EXPECT_TRUE(first >= 0x20 && first != 0x7F) << code;
  }
}

TEST(TextCell, JisToShiftJis) {
  struct Case {
    uint8_t j1, j2, s1, s2;
  };
  const Case cases[] = {{0x24, 0x22, 0x82, 0xA0}, {0x21, 0x21, 0x81, 0x40}, {0x21, 0x60, 0x81, 0x80},
                        {0x30, 0x21, 0x88, 0x9F}, {0x5F, 0x21, 0xE0, 0x40}, {0x7E, 0x7E, 0xEF, 0xFC}};
  for (const Case& c : cases) {
    uint8_t s1, s2;
    JisToSjis(c.j1, c.j2, s1, s2);
    EXPECT_EQ(s1, c.s1) << std::hex << int{c.j1} << int{c.j2};
    EXPECT_EQ(s2, c.s2) << std::hex << int{c.j1} << int{c.j2};
  }
}

}  // namespace
}  // namespace pc98
