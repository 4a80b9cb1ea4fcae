// The CP932 conversion against the system's iconv, which the table was
// made from: every single byte, every pair of bytes and every character.
#include "pc98/charset.h"
#include "pc98/text_cell.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cerrno>

#include "pc98/cp932_table.h"

namespace pc98 {
namespace {

// Owns one iconv descriptor from construction to destruction. iconv_open reports failure as -1, so
// the tests check ok() before they call Run().
class Iconv {
 public:
  Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Iconv() {
    if (ok()) iconv_close(cd_);
  }
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  // The whole input converted, or nothing.
  std::optional<std::string> Run(std::string_view in) {
    // Puts the descriptor back in its initial state, since one object serves many inputs and a
    // refused one may have stopped midway.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    std::string out;
    char buffer[64];
    char* src = const_cast<char*>(in.data());
    size_t left = in.size();
    while (left > 0) {
      char* dst = buffer;
      size_t room = sizeof buffer;
      size_t rc = iconv(cd_, &src, &left, &dst, &room);
      out.append(buffer, static_cast<size_t>(dst - buffer));
      // E2BIG means only that the 64-byte buffer is full: its bytes are already appended and src
      // and left have advanced, so the loop goes on. An invalid or cut-short sequence fails the
      // whole input.
      if (rc == static_cast<size_t>(-1) && errno != E2BIG) return std::nullopt;
    }
    return out;
  }

 private:
  iconv_t cd_;
};

std::string Utf8Of(char32_t c) {
  std::string out;
  AppendUtf8(out, c);
  return out;
}

TEST(Charset, EverySingleByteAndPairOfBytesAsIconvReadsThem) {
  Iconv toUtf8("UTF-8", "CP932");
  ASSERT_TRUE(toUtf8.ok());
  int mismatches = 0;
  for (int b = 0; b < 256; ++b) {
    std::string one(1, static_cast<char>(b));
    // Optionals are compared, so both sides must also refuse the same bytes. Every mismatch is
    // counted, but only the first nine are reported.
    if (SjisToUtf8(one) != toUtf8.Run(one) && ++mismatches < 10) ADD_FAILURE() << "byte " << b;
  }
  for (int first = 0; first < 256; ++first)
    for (int second = 0; second < 256; ++second) {
      std::string two{static_cast<char>(first), static_cast<char>(second)};
      if (SjisToUtf8(two) != toUtf8.Run(two) && ++mismatches < 10)
        ADD_FAILURE() << std::hex << "bytes " << first << " " << second;
    }
  EXPECT_EQ(mismatches, 0);
}

TEST(Charset, EveryCharacterAsIconvWritesIt) {
  Iconv toSjis("CP932", "UTF-8");
  ASSERT_TRUE(toSjis.ok());
  int mismatches = 0, converted = 0;
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    std::string utf8 = Utf8Of(c);
    std::optional<std::string> want = toSjis.Run(utf8);
    // A character that iconv drops gives an empty string, which still counts as converted.
    converted += want.has_value();
    if (Utf8ToSjis(utf8) != want && ++mismatches < 10) ADD_FAILURE() << std::hex << "U+" << uint32_t{c};
  }
  EXPECT_EQ(mismatches, 0);
  EXPECT_GT(converted, 7000);  // the table is not empty
}

TEST(Charset, MalformedUtf8IsRefusedAsByIconv) {
  Iconv toSjis("CP932", "UTF-8");
  // In turn: a stray continuation byte, overlong forms, a surrogate, a value above 10FFFFh, a
  // five-byte form, cut-short sequences, FFh and a wrong continuation byte.
  for (std::string bad : {"\x80", "\xC0\xAF", "\xC1\xBF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80",
                          "\xF8\x88\x80\x80\x80", "\xE3\x81", "a\xE3", "\xFF", "\xE3\x41\x82"}) {
    EXPECT_EQ(Utf8ToSjis(bad), std::nullopt) << bad;
    EXPECT_EQ(toSjis.Run(bad), std::nullopt) << bad;
  }
}

TEST(Charset, TextBothWays) {
  const std::string sjis = "A\x8A\xBF\x8E\x9A\xB1\x87\x40\xED\x40";  // A漢字ｱ①纊 (NEC row 13, NEC-selected IBM)
  std::optional<std::string> utf8 = SjisToUtf8(sjis);
  ASSERT_TRUE(utf8);
  EXPECT_EQ(*utf8, "A\xE6\xBC\xA2\xE5\xAD\x97\xEF\xBD\xB1\xE2\x91\xA0\xE7\xBA\x8A");
  // The round trip is not byte for byte: ED40h and FA5Ch read as the same character, and the table
  // writes the latter.
  EXPECT_EQ(Utf8ToSjis(*utf8), std::optional<std::string>("A\x8A\xBF\x8E\x9A\xB1\x87\x40\xFA\x5C"));
}

TEST(Charset, LossyMarksEachByteThatStartsNoCode) {
  // 7Fh is within the trail range but 817Fh is unassigned, so only 81h is replaced and 7Fh is then
  // read as itself.
  EXPECT_EQ(SjisToUtf8Lossy("a\x81\x7F\x82"), "a\xEF\xBF\xBD\x7F\xEF\xBF\xBD");  // no trail; cut short
  EXPECT_EQ(SjisToUtf8Lossy("\x85\x40z"), "\xEF\xBF\xBD@z");  // an unassigned pair: its lead, then '@'
  EXPECT_EQ(SjisToUtf8Lossy("\x8A\xBF"), "\xE6\xBC\xA2");
}

}  // namespace
}  // namespace pc98
