#include "host/contacts/vcard_lines.h"

#include <gtest/gtest.h>

namespace host {
namespace {

TEST(VcardLines, EscapesAndUnescapesText) {
  const struct {
    const char* text;
    const char* escaped;
  } cases[] = {
      {"plain", "plain"},
      {"a,b;c\\d", "a\\,b\\;c\\\\d"},
      {"line\none", "line\\none"},
      {"", ""},
      {"東京都,港区", "東京都\\,港区"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(EscapeText(c.text), c.escaped);
    EXPECT_EQ(UnescapeText(c.escaped), c.text);
  }
  EXPECT_EQ(EscapeText("a\r\nb"), "a\\nb");
  EXPECT_EQ(UnescapeText("a\\Nb\\x"), "a\nb\\x");
}

TEST(VcardLines, SplitsStructuredValuesAtUnescapedSeparators) {
  EXPECT_EQ(SplitValue("山田;太郎;;;", ';'), (std::vector<std::string>{"山田", "太郎", "", "", ""}));
  EXPECT_EQ(SplitValue("a\\;b;c\\,d", ';'), (std::vector<std::string>{"a;b", "c,d"}));
  EXPECT_EQ(SplitValue("", ';'), std::vector<std::string>{""});
}

// Every piece at most 75 octets, none cut inside a character, and joined
// again the line as it was.
TEST(VcardLines, FoldsAt75OctetsOnCharacterBoundaries) {
  std::string kanji;
  for (int i = 0; i < 60; ++i) kanji += "漢";
  for (const std::string& line : {std::string(74, 'a'), std::string(75, 'a'), std::string(200, 'b'),
                                  "NOTE:" + kanji, "N:x" + kanji, std::string("FN:a")}) {
    SCOPED_TRACE(line);
    std::string folded = FoldLine(line);
    ASSERT_EQ(folded.substr(folded.size() - 2), "\r\n");
    std::string joined;
    size_t start = 0;
    for (size_t end; (end = folded.find("\r\n", start)) != std::string::npos; start = end + 2) {
      std::string piece = folded.substr(start, end - start);
      EXPECT_LE(piece.size(), 75u);
      if (start > 0) {
        ASSERT_EQ(piece[0], ' ');
        piece.erase(0, 1);
      }
      ASSERT_FALSE(piece.empty());
      EXPECT_NE(static_cast<unsigned char>(piece[0]) & 0xC0, 0x80u) << "a piece begins inside a character";
      joined += piece;
    }
    EXPECT_EQ(joined, line);
    EXPECT_EQ(line.size() <= 75, folded.find("\r\n ") == std::string::npos);
  }
}

TEST(VcardLines, DecodesQuotedPrintable) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"=8E=52=93=63", "\x8E\x52\x93\x63"},
      {"a=3Db", "a=b"},
      {"=e3=81=82", "\xE3\x81\x82"},
      {"100=", "100="},
      {"=G1=4", "=G1=4"},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeQuotedPrintable(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace host
