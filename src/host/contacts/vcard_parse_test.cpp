#include "host/contacts/vcard_parse.h"

#include <gtest/gtest.h>

#include "pc98/charset.h"

namespace host {
namespace {

std::string Sjis(std::string_view utf8) { return pc98::Utf8ToSjis(utf8).value(); }

TEST(VcardParse, Version21ShiftJisQuotedPrintableWithSoftBreaks) {
  // 山田;太郎表示 in Shift-JIS: 表 ends in 5Ch.
  std::string name = "=8E=52=93=63=3B=91=BE=98=59=95=5C=8E=A6";
  std::string file = "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=SHIFT_JIS;ENCODING=QUOTED-PRINTABLE:" +
                     name.substr(0, 18) + "=\r\n" + name.substr(18) +
                     "\r\nSOUND;X-IRMC-N;CHARSET=SHIFT_JIS:" + Sjis("ﾔﾏﾀﾞ;ﾀﾛｳ;;;") +
                     "\r\nTEL;HOME;VOICE:03-1234-5678\r\nEND:VCARD\r\n";
  VcardFile f = ParseVcards(file);
  ASSERT_EQ(f.cards.size(), 1u);
  EXPECT_TRUE(f.problems.empty());
  const VcardCard& c = f.cards[0];
  ASSERT_EQ(c.properties.size(), 4u);
  EXPECT_EQ(c.properties[1].name, "N");
  EXPECT_EQ(c.properties[1].value, "山田;太郎表示");
  EXPECT_EQ(c.properties[1].line, 3);
  EXPECT_EQ(c.properties[2].value, "ﾔﾏﾀﾞ;ﾀﾛｳ;;;");
  EXPECT_EQ(c.properties[2].line, 5);
  EXPECT_TRUE(c.properties[2].Has("type", "x-irmc-n"));
  EXPECT_TRUE(c.properties[3].Has("TYPE", "HOME"));
  EXPECT_TRUE(c.properties[3].Has("TYPE", "VOICE"));
}

TEST(VcardParse, CharsetsAndBadBytes) {
  const struct {
    std::string line;
    std::string value;
    int bad;
  } cases[] = {
      {"NOTE;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=E6=9D=B1", "東", 0},
      {"NOTE;CHARSET=UTF-8;QUOTED-PRINTABLE:=E6=9D=B1", "東", 0},
      {"NOTE:" + Sjis("東京"), "東京", 0},  // 2.1 with no charset: Shift-JIS where it is no UTF-8
      {"NOTE:東京", "東京", 0},
      {"NOTE;CHARSET=SHIFT_JIS:\x81\xE6", "\xE2\x88\xB5", 0},
      {"NOTE;CHARSET=UTF-8:a\xFF", "a\xEF\xBF\xBD", 1},
      {"NOTE;CHARSET=SHIFT_JIS:\x85\x40", "\xEF\xBF\xBD@", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    VcardFile f = ParseVcards("BEGIN:VCARD\r\n" + c.line + "\r\nEND:VCARD\r\n");
    ASSERT_EQ(f.cards.size(), 1u);
    ASSERT_EQ(f.cards[0].properties.size(), 1u);
    EXPECT_EQ(f.cards[0].properties[0].value, c.value);
    EXPECT_EQ(f.cards[0].properties[0].badBytes, c.bad);
  }
}

TEST(VcardParse, FoldsGroupsQuotedParametersAndLineEnds) {
  VcardFile f = ParseVcards(
      "\xEF\xBB\xBF"
      "begin:vcard\nVERSION:3.0\nitem1.TEL;TYPE=cell,voice:0\n 90\n\t-1\nADR;LABEL=\"a:b;c\":;;x;;;;\r"
      "END:VCARD\n");
  ASSERT_EQ(f.cards.size(), 1u);
  EXPECT_TRUE(f.problems.empty());
  const auto& p = f.cards[0].properties;
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[1].name, "TEL");
  EXPECT_EQ(p[1].value, "090-1");
  EXPECT_TRUE(p[1].Has("TYPE", "CELL"));
  EXPECT_TRUE(p[1].Has("TYPE", "voice"));
  EXPECT_EQ(p[2].value, ";;x;;;;");
  EXPECT_TRUE(p[2].Has("LABEL", "a:b;c"));
  EXPECT_EQ(p[2].line, 6);
}

TEST(VcardParse, UnendedCardsEmptyFilesAndStrayLines) {
  VcardFile unended = ParseVcards("BEGIN:VCARD\r\nFN:a\r\nBEGIN:VCARD\r\nFN:b\r\nEND:VCARD\r\nBEGIN:VCARD\r\nFN:c");
  ASSERT_EQ(unended.cards.size(), 3u);
  EXPECT_FALSE(unended.cards[0].ended);
  EXPECT_TRUE(unended.cards[1].ended);
  EXPECT_EQ(unended.cards[2].properties.at(0).value, "c");
  ASSERT_EQ(unended.problems.size(), 2u);
  EXPECT_EQ(unended.problems[0].line, 1);
  EXPECT_EQ(unended.problems[1].line, 6);

  EXPECT_TRUE(ParseVcards("").cards.empty());
  EXPECT_TRUE(ParseVcards("\xEF\xBB\xBF").cards.empty());
  VcardFile stray = ParseVcards("hello\r\n\r\nBEGIN:VCARD\r\nno colon\r\nEND:VCARD\r\n");
  ASSERT_EQ(stray.problems.size(), 2u);
  EXPECT_EQ(stray.problems[0].line, 1);
  EXPECT_EQ(stray.problems[1].line, 4);
}

}  // namespace
}  // namespace host
