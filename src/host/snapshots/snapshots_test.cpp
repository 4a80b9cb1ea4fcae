#include "host/snapshots/snapshots.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "pc98/display.h"
#include "pc98/memory.h"

namespace host {
namespace {

class Snapshots : public ::testing::Test {
 protected:
  void SetUp() override {
    pc98::ResetMemory();
    pc98::ResetDisplay();
    for (uint16_t cell = 0; cell < 2000; ++cell) {
      pc98::PokeWord(pc98::kTextCodeSegment, static_cast<uint16_t>(cell * 2), 0x0020);
      pc98::PokeWord(pc98::kTextAttrSegment, static_cast<uint16_t>(cell * 2), 0x00E1);
    }
    dir = std::filesystem::temp_directory_path() / ("kxcv-snap-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  static void PutCell(int col, int row, uint16_t code, uint8_t attr) {
    uint16_t offset = static_cast<uint16_t>((row * 80 + col) * 2);
    pc98::PokeWord(pc98::kTextCodeSegment, offset, code);
    pc98::PokeWord(pc98::kTextAttrSegment, offset, attr);
  }
  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  std::filesystem::path dir;
};

TEST_F(Snapshots, TextIsTwentyFiveLinesOfEightyCells) {
  PutCell(0, 0, 'K', 0xE1);
  PutCell(1, 0, 0x2204, 0xE1);  // あ in two cells
  PutCell(2, 0, 0xA204, 0xE1);
  PutCell(3, 0, 0x0000, 0xE1);  // control codes never show as themselves
  PutCell(4, 0, 0x000A, 0xE1);
  PutCell(79, 24, 0x0098, 0xE1);
  std::string text = TextSnapshot();
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n');
  std::vector<std::string> lines = Lines(text);
  ASSERT_EQ(lines.size(), 25u);
  EXPECT_EQ(lines[0], "K\u3042 \u240A" + std::string(75, ' '));
  EXPECT_EQ(lines[1], std::string(80, ' '));
  EXPECT_EQ(lines[24], std::string(79, ' ') + "\u250C");
}

TEST_F(Snapshots, AttrsAreUpperCaseHexSeparatedBySpaces) {
  PutCell(0, 0, 'a', 0x45);
  PutCell(79, 0, 'a', 0x0A);
  PutCell(5, 3, 'a', 0x00);
  std::vector<std::string> lines = Lines(AttrsSnapshot());
  ASSERT_EQ(lines.size(), 25u);
  for (const std::string& line : lines) ASSERT_EQ(line.size(), 80u * 3 - 1);
  EXPECT_EQ(lines[0].substr(0, 6), "45 E1 ");
  EXPECT_EQ(lines[0].substr(234), "E1 0A");
  EXPECT_EQ(lines[3].substr(15, 2), "00");
  EXPECT_EQ(lines[24], lines[1]);
}

TEST_F(Snapshots, PngHoldsTheCompositeImage) {
  Image image;
  image.at(0, 0) = {1, 2, 3};
  image.at(639, 399) = {250, 128, 7};
  std::string path = (dir / "shot.png").string();
  ASSERT_EQ(WritePng(image, path), "");
  png_image read{};
  read.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&read, path.c_str()));
  EXPECT_EQ(read.width, 640u);
  EXPECT_EQ(read.height, 400u);
  read.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(read));
  ASSERT_TRUE(png_image_finish_read(&read, nullptr, pixels.data(), 0, nullptr));
  EXPECT_EQ(pixels[0], 1);
  EXPECT_EQ(pixels[2], 3);
  size_t last = (399 * 640 + 639) * 3;
  EXPECT_EQ(pixels[last], 250);
  EXPECT_EQ(pixels[last + 1], 128);
  EXPECT_EQ(pixels[last + 2], 7);
}

TEST_F(Snapshots, UnwritablePathIsAnError) {
  for (SnapshotKind kind : {SnapshotKind::Text, SnapshotKind::Attrs, SnapshotKind::Png}) {
    std::string error = WriteSnapshot(kind, (dir / "missing" / "x").string());
    EXPECT_NE(error.find("missing/x"), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace host
