#include "host/window/sdl_library.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

namespace {

TEST(SdlLibrary, LoadsAtTheFirstCallAndFindsItsFunctions) {
  EXPECT_NE(host::SdlSymbol("SDL_GetError"), nullptr);
  EXPECT_EQ(host::SdlSymbol("SDL_NoSuchFunction"), nullptr);
  EXPECT_STREQ(host::SdlLoadError(), "");
}

// The functions defined here reach the library's own: their answers are
// the library's, not the stand-ins' (an empty name, black).
TEST(SdlLibrary, CallsGoOnToTheLibrary) {
  EXPECT_EQ(std::string(SDL_GetPixelFormatName(SDL_PIXELFORMAT_RGB888)), "SDL_PIXELFORMAT_RGB888");
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGB888);
  ASSERT_NE(surface, nullptr);
  Uint8 r = 0, g = 0, b = 0;
  SDL_GetRGB(SDL_MapRGB(surface->format, 0x12, 0x34, 0x56), surface->format, &r, &g, &b);
  EXPECT_EQ(r, 0x12);
  EXPECT_EQ(g, 0x34);
  EXPECT_EQ(b, 0x56);
  SDL_FreeSurface(surface);
}

}  // namespace
