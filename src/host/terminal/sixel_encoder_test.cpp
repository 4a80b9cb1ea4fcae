#include "host/terminal/sixel_encoder.h"

#include <gtest/gtest.h>

#include "support/pixel_terminal.h"

namespace host {
namespace {

Rgb Decoded(const PixelTerminal& terminal, int x, int y) {
  const uint8_t* p = terminal.rgb().data() + (static_cast<size_t>(y) * kScreenWidth + x) * 3;
  return {p[0], p[1], p[2]};
}

// The colour registers a picture defines: # number ; 2 ; ...
size_t Registers(const std::string& sixel) {
  size_t n = 0;
  for (size_t at = sixel.find('#'); at != std::string::npos; at = sixel.find('#', at + 1)) {
    size_t end = sixel.find_first_not_of("0123456789", at + 1);
    n += sixel.compare(end, 3, ";2;") == 0;
  }
  return n;
}

// More colours than registers (never on this machine's screen): the
// colours past the last register take the nearest one.
TEST(SixelEncoder, ColoursBeyondTheRegistersTakeTheNearest) {
  Image image;
  for (int x = 0; x < kScreenWidth; ++x)
    for (int y = 0; y < kScreenHeight; ++y)
      image.at(x, y) = {static_cast<uint8_t>(x % 300 < 256 ? x % 300 : 255),
                        static_cast<uint8_t>(x % 300 >= 256 ? 40 : 0), 0};
  std::string sixel = EncodeSixel(image, 0, kScreenHeight);
  EXPECT_EQ(Registers(sixel), 256u);
  PixelTerminal terminal(1, 1);
  ASSERT_EQ(terminal.Feed(sixel), "");
  EXPECT_EQ(Decoded(terminal, 100, 399), (Rgb{SixelLevel(100), 0, 0}));
  // {255, 40, 0}, the 257th colour: the nearest register is {255, 0, 0}.
  Rgb past = Decoded(terminal, 270, 0);
  EXPECT_EQ(past.g, 0);
  EXPECT_EQ(past.r, SixelLevel(255));
}

// The last band of 400 rows holds 4 of its 6: they are there, and rows
// past the raster are left alone.
TEST(SixelEncoder, EveryRowAndOnlyThose) {
  Image image;
  for (int x = 0; x < kScreenWidth; ++x) image.at(x, kScreenHeight - 1) = {255, 255, 255};
  std::string sixel = EncodeSixel(image, 0, kScreenHeight);
  PixelTerminal terminal(1, 1);
  ASSERT_EQ(terminal.Feed(sixel), "");
  EXPECT_EQ(Decoded(terminal, 639, 399), (Rgb{255, 255, 255}));
  EXPECT_EQ(Decoded(terminal, 639, 398), (Rgb{0, 0, 0}));
  EXPECT_NE(sixel.find("\"1;1;640;400"), std::string::npos);
}

}  // namespace
}  // namespace host
