#include "host/window/window_scale.h"

#include <gtest/gtest.h>

namespace host {
namespace {

TEST(WindowScale, TheLargestWholeScaleThatFitsAtLeastOne) {
  struct Case {
    int width, height, scale;
  };
  const Case cases[] = {
      {640, 400, 1},   {1279, 800, 1},  {1280, 799, 1},  {1280, 800, 2}, {1920, 1040, 2},
      {2560, 1400, 3}, {3840, 2100, 5}, {320, 200, 1},   {0, 0, 1},      {100000, 100000, kMaxWindowScale},
  };
  for (const Case& c : cases) EXPECT_EQ(FittingScale(c.width, c.height), c.scale) << c.width << "x" << c.height;
}

TEST(WindowScale, ThePictureCentredBlackAroundOrItsMiddleInASmallerWindow) {
  EXPECT_EQ(PlacePicture(640, 400, 1), (PicturePlace{0, 0, 640, 400}));
  EXPECT_EQ(PlacePicture(1280, 800, 2), (PicturePlace{0, 0, 1280, 800}));
  EXPECT_EQ(PlacePicture(1000, 500, 1), (PicturePlace{180, 50, 640, 400}));
  EXPECT_EQ(PlacePicture(641, 401, 1), (PicturePlace{0, 0, 640, 400}));  // the odd pixel right and below
  EXPECT_EQ(PlacePicture(1920, 1080, 2), (PicturePlace{320, 140, 1280, 800}));
  EXPECT_EQ(PlacePicture(600, 390, 1), (PicturePlace{-20, -5, 640, 400}));
  EXPECT_EQ(PlacePicture(639, 399, 1), (PicturePlace{0, 0, 640, 400}));
  EXPECT_EQ(PlacePicture(635, 400, 1), (PicturePlace{-2, 0, 640, 400}));
}

}  // namespace
}  // namespace host
