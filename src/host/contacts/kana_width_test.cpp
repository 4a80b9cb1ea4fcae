#include "host/contacts/kana_width.h"

#include <gtest/gtest.h>

namespace host {
namespace {

TEST(KanaWidth, WidensHalfWidthKatakana) {
  const struct {
    const char* half;
    const char* full;
  } cases[] = {
      {"ﾔﾏﾀﾞ ﾀﾛｳ", "ヤマダ タロウ"},
      {"ｶﾞｷﾞｸﾞｹﾞｺﾞ", "ガギグゲゴ"},
      {"ﾀﾞﾁﾞﾂﾞﾃﾞﾄﾞ", "ダヂヅデド"},
      {"ﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟﾊﾞﾎﾞ", "パピプペポバボ"},
      {"ｳﾞｧｲｵﾘﾝ", "ヴァイオリン"},
      {"ｯｰ｡｢｣､･ｦﾝ", "ッー。「」、・ヲン"},
      {"ﾏﾞﾞ", "マ゛゛"},  // a mark that joins nothing stays a mark
      {"ABC 漢字 ア", "ABC 漢字 ア"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(WidenKatakana(c.half), c.full) << c.half;
}

TEST(KanaWidth, NarrowsKanaBackToTheProgramsReadings) {
  const struct {
    const char* full;
    const char* half;
  } cases[] = {
      {"ヤマダ タロウ", "ﾔﾏﾀﾞ ﾀﾛｳ"},
      {"やまだ　たろう", "ﾔﾏﾀﾞ　ﾀﾛｳ"},
      {"ヴァイオリン", "ｳﾞｧｲｵﾘﾝ"},
      {"パピプペポ", "ﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ"},
      {"ヶ月ヰ", "ヶ月ヰ"},  // no half-width form
      {"ﾔﾏﾀﾞ", "ﾔﾏﾀﾞ"},
      {"Smith", "Smith"},
  };
  for (const auto& c : cases) EXPECT_EQ(NarrowKana(c.full), c.half) << c.full;
}

// Every half-width katakana and every voiced pair comes back as it was.
TEST(KanaWidth, NarrowUndoesWiden) {
  std::string all;
  for (char32_t c = 0xFF61; c <= 0xFF9D; ++c) {
    all += static_cast<char>(0xEF);
    all += static_cast<char>(c >= 0xFF80 ? 0xBE : 0xBD);
    all += static_cast<char>(0x80 | (c & 0x3F));
  }
  all += "ｶﾞｻﾞﾀﾞﾊﾞﾊﾟｳﾞ";
  EXPECT_EQ(NarrowKana(WidenKatakana(all)), all);
}

}  // namespace
}  // namespace host
