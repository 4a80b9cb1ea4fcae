#include "host/records/program_field.h"

#include <gtest/gtest.h>

#include "pc98/charset.h"

namespace host {
namespace {

std::string Sjis(std::string_view utf8) { return pc98::Utf8ToSjis(utf8).value(); }

std::vector<FieldIssueKind> Kinds(const ProgramField& f) {
  std::vector<FieldIssueKind> kinds;
  for (const FieldIssue& i : f.issues) kinds.push_back(i.kind);
  return kinds;
}

std::string Repeat(std::string_view s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

struct FieldCase {
  const char* name;
  std::string utf8;  // the source field
  bool replace;
  std::string sjis;  // what the program's CSV gets (as UTF-8, converted for the check)
  std::vector<FieldIssueKind> issues;
};

TEST(ProgramField, FromUtf8) {
  using K = FieldIssueKind;
  const FieldCase cases[] = {
      {"plain", "東京都 港区,1-2", false, "東京都 港区,1-2", {}},
      {"half-width kana", "ﾔﾏﾀﾞ", false, "ﾔﾏﾀﾞ", {}},
      {"tab stays", "a\tb", false, "a\tb", {}},
      {"quote", "a\"b", false, "a'b", {K::Quote}},
      {"LF", "a\nb", false, "a b", {K::LineBreak}},
      {"CR LF is one break", "a\r\nb", false, "a b", {K::LineBreak}},
      {"control", std::string("a\x1A" "b"), false, "a b", {K::Control}},
      {"emoji refused", "a😀b", false, "ab", {K::NoSjisForm}},
      {"emoji replaced", "a😀b", true, "a〓b", {K::Replaced}},
      {"no form: hangul", "한", false, "", {K::NoSjisForm}},
      {"no form: combining accent", "e\xCC\x81", true, "e〓", {K::Replaced}},
      {"24 kanji fill 48 bytes", Repeat("東", 24), false, Repeat("東", 24), {}},
      {"a 25th kanji is cut", Repeat("東", 25), false, Repeat("東", 24), {K::Cut}},
      {"cut before a kanji at byte 48", "a" + Repeat("東", 24), false, "a" + Repeat("東", 23), {K::Cut}},
      {"47 bytes and a kanji", Repeat("x", 47) + "東", false, Repeat("x", 47), {K::Cut}},
      {"48 one-byte kana", Repeat("ｱ", 49), false, Repeat("ｱ", 48), {K::Cut}},
      {"〓 counts two bytes", Repeat("x", 47) + "😀", true, Repeat("x", 47), {K::Cut}},
      {"a quote past the cut is only cut", Repeat("x", 48) + "\"", false, Repeat("x", 48), {K::Cut}},
      {"a quote at byte 48 is written", Repeat("x", 47) + "\"", false, Repeat("x", 47) + "'", {K::Quote}},
  };
  for (const FieldCase& c : cases) {
    ProgramField f = MakeProgramField(c.utf8, SourceEncoding::Utf8, c.replace);
    EXPECT_EQ(f.sjis, Sjis(c.sjis)) << c.name;
    EXPECT_LE(f.sjis.size(), kProgramFieldBytes) << c.name;
    EXPECT_EQ(Kinds(f), c.issues) << c.name;
  }
}

TEST(ProgramField, ACutSaysWhatItDropped) {
  ProgramField f = MakeProgramField("a" + Repeat("東", 24) + "京", SourceEncoding::Utf8, false);
  ASSERT_EQ(Kinds(f), std::vector<FieldIssueKind>{FieldIssueKind::Cut});
  EXPECT_EQ(f.issues[0].detail, "東京");
  EXPECT_EQ(f.issues[0].sjisBytes, 51u);
  EXPECT_EQ(DescribeIssue(f.issues[0]),
            "51 bytes in Shift-JIS, cut to the 48 the program keeps; dropped: \"東京\"");
}

TEST(ProgramField, FromCp932KeepsTheBytes) {
  // NEC row 13 and IBM extensions stay the bytes they were.
  std::string bytes = "\x87\x40\xED\x40\x93\x8C\xB1";
  ProgramField f = MakeProgramField(bytes, SourceEncoding::Cp932, false);
  EXPECT_EQ(f.sjis, bytes);
  EXPECT_TRUE(f.issues.empty());
  f = MakeProgramField(Repeat("\x93\x8C", 24) + "\x93\x8C", SourceEncoding::Cp932, false);
  EXPECT_EQ(f.sjis, Repeat("\x93\x8C", 24));
  EXPECT_EQ(Kinds(f), std::vector<FieldIssueKind>{FieldIssueKind::Cut});
}

TEST(ProgramField, BytesOutsideTheEncodingAreNamed) {
  const struct {
    std::string bytes;
    SourceEncoding encoding;
    std::string detail;
  } cases[] = {
      {"a\xFF" "b", SourceEncoding::Utf8, "FF"},
      {"\xE6\x9D", SourceEncoding::Utf8, "E6"},
      {"a\x93", SourceEncoding::Cp932, "93"},   // a lead byte with nothing after it
      {"\xA0", SourceEncoding::Cp932, "A0"},
  };
  for (const auto& c : cases) {
    ProgramField f = MakeProgramField(c.bytes, c.encoding, true);
    ASSERT_FALSE(f.issues.empty()) << c.detail;
    EXPECT_EQ(f.issues[0].kind, FieldIssueKind::BadBytes) << c.detail;
    EXPECT_EQ(f.issues[0].detail, c.detail);
  }
}

TEST(ProgramField, Utf8Detection) {
  EXPECT_TRUE(IsUtf8("東京"));
  EXPECT_TRUE(IsUtf8("plain"));
  EXPECT_FALSE(IsUtf8("\x93\x8C\x8B\x9E"));  // 東京 in Shift-JIS
  EXPECT_FALSE(IsUtf8("\xED\xA0\x80"));      // a surrogate
  EXPECT_FALSE(IsUtf8("\xC0\xAF"));          // overlong
  EXPECT_TRUE(IsPlainAscii("a,b\r\n"));
  EXPECT_FALSE(IsPlainAscii("\xEF\xBB\xBF"));
}

}  // namespace
}  // namespace host
