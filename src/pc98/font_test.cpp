#include "pc98/font.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string_view>
#include <thread>
#include <vector>

namespace pc98 {
namespace {

Pattern8 Rows8(std::initializer_list<uint8_t> rows) {
  Pattern8 p{};
  std::copy(rows.begin(), rows.end(), p.begin());
  return p;
}

TEST(Font, SingleByteCodesComeFromTheirUnicodeGlyphs) {
  // Unifont's "A" (0041) and the half-width katakana "ｱ" (FF71), both 8 wide.
  EXPECT_EQ(BytePattern('A'), Rows8({0, 0, 0, 0, 0x18, 0x24, 0x24, 0x42, 0x42, 0x7E, 0x42, 0x42, 0x42,
                                     0x42, 0, 0}));
  EXPECT_EQ(BytePattern(0xB1), Rows8({0, 0, 0x7F, 0x01, 0x09, 0x0A, 0x0A, 0x08, 0x08, 0x08, 0x08,
                                      0x10, 0x10, 0x20, 0x20, 0}));
  // The horizontal frame line 95h is U+2500: one full row.
  Pattern8 line = BytePattern(0x95);
  EXPECT_EQ(line[7], 0xFF);
  EXPECT_EQ(line[6], 0x00);
}

TEST(Font, WideGlyphIsSqueezedIntoAnEightPixelCell) {
  // 01h shows as U+2401, a 16-wide glyph; its row 5 is 39h 92h:
  // 0011 1001 1001 0010 -> pairs 00 11 10 01 10 01 00 10 -> 0111 1101.
  EXPECT_EQ(BytePattern(0x01)[5], 0x7D);
}

TEST(Font, DoubleByteCharacters) {
  // JIS 2422 is the hiragana "あ" (U+3042): the 16 x 16 glyph as it stands.
  Pattern16 a = JisPattern(0x24, 0x22);
  EXPECT_EQ(a[0], 0x00);
  EXPECT_EQ(a[2], 0x01);
  EXPECT_EQ(a[6], 0x01);
  EXPECT_EQ(a[7], 0x60);
  EXPECT_EQ(a[8], 0x1F);
  EXPECT_EQ(a[9], 0x80);
  // JIS 2821 is the line U+2500, 8 wide in the font: stretched to 16.
  Pattern16 line = JisPattern(0x28, 0x21);
  EXPECT_EQ(line[14], 0xFF);
  EXPECT_EQ(line[15], 0xFF);
  // NEC row 2Dh: the circled one.
  Pattern16 one = JisPattern(0x2D, 0x21);
  EXPECT_EQ(one[0], 0x07);
  EXPECT_EQ(one[1], 0xC0);
}

TEST(Font, HalfWidthRowsUseTheLeftBytes) {
  Pattern16 p = JisPattern(0x29, 'A');
  Pattern8 ascii = BytePattern('A');
  for (int r = 0; r < 16; ++r) {
    EXPECT_EQ(p[2 * r], ascii[r]) << r;
    EXPECT_EQ(p[2 * r + 1], 0) << r;
  }
  Pattern16 kana = JisPattern(0x2A, 0x31);  // B1h, "ｱ"
  EXPECT_EQ(kana[4], BytePattern(0xB1)[2]);
}

TEST(Font, CodesWithoutAGlyphAreBlank) {
  const Pattern16 blank{};
  EXPECT_EQ(JisPattern(0x2F, 0x21), blank);  // an empty row of JIS X 0208
  EXPECT_EQ(JisPattern(0x20, 0x21), blank);  // outside the table
  EXPECT_EQ(JisPattern(0x30, 0x7F), blank);
}

// The terminal reads the glyphs on a thread of its own while the program
// asks for patterns: both see the whole font.
TEST(Font, PatternsAskedFromSeveralThreadsWhileTheFileIsRead) {
  SetFontFile(kDefaultFontFile);
  std::string error;
  ASSERT_TRUE(LoadFont(error)) << error;
  std::vector<std::vector<uint8_t>> seen(4);
  std::vector<std::thread> threads;
  for (auto& patterns : seen)
    threads.emplace_back([&patterns] {
      Pattern16 a = JisPattern(0x24, 0x22);
      Pattern8 b = BytePattern('A');
      patterns.assign(a.begin(), a.end());
      patterns.insert(patterns.end(), b.begin(), b.end());
    });
  ReadFont();
  for (std::thread& t : threads) t.join();
  for (const auto& patterns : seen) {
    EXPECT_EQ(patterns, seen[0]);
    EXPECT_NE(patterns, std::vector<uint8_t>(48, 0));
  }
}

TEST(Font, MissingFileIsAnErrorNotACrash) {
  SetFontFile("/nonexistent/unifont_jp.hex");
  std::string error;
  EXPECT_FALSE(LoadFont(error));
  EXPECT_NE(error.find("/nonexistent/unifont_jp.hex"), std::string::npos) << error;
  EXPECT_EQ(JisPattern(0x24, 0x22), Pattern16{});
  EXPECT_EQ(BytePattern('A'), Pattern8{});
  SetFontFile(kDefaultFontFile);
  EXPECT_TRUE(LoadFont(error)) << error;
  EXPECT_NE(BytePattern('A'), Pattern8{});
}

// Every pattern the character generator serves, in the order of its codes.
std::vector<uint8_t> AllPatterns() {
  std::vector<uint8_t> all;
  for (int b = 0; b < 256; ++b) {
    Pattern8 p = BytePattern(static_cast<uint8_t>(b));
    all.insert(all.end(), p.begin(), p.end());
  }
  for (int j1 = 0x21; j1 <= 0x7E; ++j1)
    for (int j2 = 0x21; j2 <= 0x7E; ++j2) {
      Pattern16 p = JisPattern(static_cast<uint8_t>(j1), static_cast<uint8_t>(j2));
      all.insert(all.end(), p.begin(), p.end());
    }
  return all;
}

TEST(Font, PackedFileServesEveryPatternAsTheHexFileDoes) {
  SetFontFile(kDefaultFontFile);
  std::vector<uint8_t> fromHex = AllPatterns();
  std::string packed = PackedFont();
  ASSERT_GT(packed.size(), sizeof kPackedFontMagic);
  EXPECT_LT(packed.size(), 400u * 1024);  // a fraction of the 3.7 MB .hex file
  std::filesystem::path path = std::filesystem::temp_directory_path() / ("kxcv-glyphs-" + std::to_string(getpid()));
  {
    std::ofstream out(path, std::ios::binary);
    out << packed;
  }
  SetFontFile(path.string());
  std::string error;
  EXPECT_TRUE(LoadFont(error)) << error;
  EXPECT_EQ(AllPatterns(), fromHex);
  EXPECT_EQ(PackedFont(), packed);  // only served glyphs: packing again keeps them all
  std::filesystem::remove(path);
  SetFontFile(kDefaultFontFile);
}

TEST(Font, PackedFileCutShortKeepsTheWholeGlyphsBeforeTheCut) {
  SetFontFile(kDefaultFontFile);
  std::string packed = PackedFont();
  Pattern8 a = BytePattern('A');
  std::filesystem::path path = std::filesystem::temp_directory_path() / ("kxcv-cut-" + std::to_string(getpid()));
  for (size_t cut : {size_t{0}, size_t{3}, size_t{20}, packed.size() - 1}) {
    {
      std::ofstream out(path, std::ios::binary);
      out << std::string_view(packed).substr(0, sizeof kPackedFontMagic + cut);
    }
    SetFontFile(path.string());
    std::string error;
    bool loaded = LoadFont(error);
    // The first glyph is 20 bytes, a narrow one; 'A' (41h) comes later,
    // long before the last.
    EXPECT_EQ(loaded, cut >= 20) << cut << error;
    EXPECT_EQ(BytePattern('A') == a, cut > 20) << cut;
  }
  std::filesystem::remove(path);
  SetFontFile(kDefaultFontFile);
}

}  // namespace
}  // namespace pc98
