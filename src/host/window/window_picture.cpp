#include "host/window/window_picture.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace host {
namespace {

// One pixel value in the surface's layout.
void PutPixel(uint8_t* at, int bpp, Uint32 value) {
  switch (bpp) {
    case 1:
      *at = static_cast<uint8_t>(value);
      break;
    case 2: {
      Uint16 v = static_cast<Uint16>(value);
      std::memcpy(at, &v, 2);
      break;
    }
    case 3:  // SDL keeps 24-bit pixels as bytes in memory order
      for (int i = 0; i < 3; ++i) {
        int shift = SDL_BYTEORDER == SDL_BIG_ENDIAN ? 16 - 8 * i : 8 * i;
        at[i] = static_cast<uint8_t>(value >> shift);
      }
      break;
    default:
      std::memcpy(at, &value, 4);
      break;
  }
}

// Paints black what the picture leaves of the surface: the bands above,
// below, left and right of it.
void FillMargins(SDL_Surface* surface, int left, int top, int right, int bottom) {
  const Uint32 black = SDL_MapRGB(surface->format, 0, 0, 0);
  if (left >= right || top >= bottom) {
    SDL_FillRect(surface, nullptr, black);
    return;
  }
  SDL_Rect bands[] = {{0, 0, surface->w, top},
                      {0, bottom, surface->w, surface->h - bottom},
                      {0, top, left, bottom - top},
                      {right, top, surface->w - right, bottom - top}};
  for (const SDL_Rect& band : bands)
    if (band.w > 0 && band.h > 0) SDL_FillRect(surface, &band, black);
}

}  // namespace

bool DrawPicture(const Image& image, const PicturePlace& place, SDL_Surface* surface) {
  const int scale = place.width / kScreenWidth;
  // The picture's visible part, in window pixels.
  const int left = std::max(place.x, 0), right = std::min(place.x + place.width, surface->w);
  const int top = std::max(place.y, 0), bottom = std::min(place.y + place.height, surface->h);
  const bool visible = scale > 0 && left < right && top < bottom;
  FillMargins(surface, visible ? left : 0, visible ? top : 0, visible ? right : 0, visible ? bottom : 0);
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
  const int bpp = surface->format->BytesPerPixel;
  if (visible) {
    std::vector<uint8_t> line(static_cast<size_t>(right - left) * bpp);
    auto* pixels = static_cast<uint8_t*>(surface->pixels);
    for (int y = top; y < bottom; ++y) {
      // A line is built once for the scale rows of its image row, each
      // image pixel mapped once for its scale columns.
      if (y == top || (y - place.y) % scale == 0) {
        int sourceY = (y - place.y) / scale;
        int mappedX = -1;
        Uint32 value = 0;
        for (int x = left; x < right; ++x) {
          int sourceX = (x - place.x) / scale;
          if (sourceX != mappedX) {
            const Rgb& c = image.at(sourceX, sourceY);
            value = SDL_MapRGB(surface->format, c.r, c.g, c.b);
            mappedX = sourceX;
          }
          PutPixel(line.data() + static_cast<size_t>(x - left) * bpp, bpp, value);
        }
      }
      std::memcpy(pixels + static_cast<size_t>(y) * surface->pitch + static_cast<size_t>(left) * bpp,
                  line.data(), line.size());
    }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  return true;
}

}  // namespace host
