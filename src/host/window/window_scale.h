// Where the 640 x 400 screen goes in the window: a whole-number scale, so
// that every PC-9801 pixel is a square of the same size, centred with
// black around it.
#pragma once

#include "host/options.h"

namespace host {

// The largest scale whose picture fits `width` x `height`, at least 1
// and at most kMaxWindowScale.
int FittingScale(int width, int height);

struct PicturePlace {
  int x = 0, y = 0;  // the picture's top left in the window (negative: cut)
  int width = 0, height = 0;
  bool operator==(const PicturePlace&) const = default;
};

// The picture at `scale` centred in a window of `width` x `height`; in a
// window smaller than it, its middle shows.
PicturePlace PlacePicture(int width, int height, int scale);

}  // namespace host
