#include "host/window/window_picture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace host {
namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

SurfacePtr MakeSurface(int width, int height, Uint32 format) {
  return SurfacePtr(SDL_CreateRGBSurfaceWithFormat(0, width, height, 0, format), SDL_FreeSurface);
}

Rgb PixelAt(SDL_Surface* s, int x, int y) {
  const uint8_t* at = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
  Uint32 value = 0;
  if (s->format->BytesPerPixel == 3) {
    value = SDL_BYTEORDER == SDL_BIG_ENDIAN ? (at[0] << 16 | at[1] << 8 | at[2]) : (at[2] << 16 | at[1] << 8 | at[0]);
  } else {
    std::memcpy(&value, at, s->format->BytesPerPixel);
  }
  Rgb c;
  SDL_GetRGB(value, s->format, &c.r, &c.g, &c.b);
  return c;
}

// Every pixel differs from its neighbours, so a pixel moved by one shows.
Image Pattern() {
  Image image;
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x)
      image.at(x, y) = {static_cast<uint8_t>(x * 7 + y), static_cast<uint8_t>(y * 3 + x * 11),
                        static_cast<uint8_t>((x ^ y) * 5 + 1)};
  return image;
}

// Every window pixel: the image's pixel under it at the scale, or black.
void ExpectPicture(SDL_Surface* s, const Image& image, const PicturePlace& place) {
  int scale = place.width / kScreenWidth;
  int wrong = 0;
  for (int y = 0; y < s->h; ++y) {
    for (int x = 0; x < s->w; ++x) {
      int ix = x - place.x, iy = y - place.y;
      bool inside = ix >= 0 && iy >= 0 && ix < place.width && iy < place.height;
      Rgb want = inside ? image.at(ix / scale, iy / scale) : Rgb{};
      if (PixelAt(s, x, y) != want && ++wrong <= 3) ADD_FAILURE() << "pixel " << x << "," << y;
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST(WindowPicture, EachPixelAWholeSquareBlackAroundInEveryTrueColourLayout) {
  const Image image = Pattern();
  struct Case {
    int width, height, scale;
    Uint32 format;
  };
  const Case cases[] = {
      {640, 400, 1, SDL_PIXELFORMAT_RGB888},      {1280, 800, 2, SDL_PIXELFORMAT_RGB888},
      {1000, 700, 1, SDL_PIXELFORMAT_ARGB8888},  {2000, 1300, 3, SDL_PIXELFORMAT_BGR888},
      {700, 500, 1, SDL_PIXELFORMAT_RGB24},      {1301, 811, 2, SDL_PIXELFORMAT_BGR24},
      {600, 390, 1, SDL_PIXELFORMAT_RGB888},     // smaller than the picture: its middle
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " scale " << c.scale << " "
                                    << SDL_GetPixelFormatName(c.format));
    SurfacePtr surface = MakeSurface(c.width, c.height, c.format);
    ASSERT_TRUE(surface);
    SDL_FillRect(surface.get(), nullptr, SDL_MapRGB(surface->format, 200, 100, 50));  // what was there before
    PicturePlace place = PlacePicture(c.width, c.height, c.scale);
    ASSERT_TRUE(DrawPicture(image, place, surface.get()));
    ExpectPicture(surface.get(), image, place);
  }
}

}  // namespace
}  // namespace host
