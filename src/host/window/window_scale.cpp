#include "host/window/window_scale.h"

#include <algorithm>

#include "host/picture/compositor.h"

namespace host {

int FittingScale(int width, int height) {
  int scale = std::min(width / kScreenWidth, height / kScreenHeight);
  return std::clamp(scale, 1, kMaxWindowScale);
}

PicturePlace PlacePicture(int width, int height, int scale) {
  PicturePlace place;
  place.width = kScreenWidth * scale;
  place.height = kScreenHeight * scale;
  // An odd pixel of room goes to the right and the bottom, more black or
  // more cut alike.
  place.x = (width - place.width) / 2;
  place.y = (height - place.height) / 2;
  return place;
}

}  // namespace host
