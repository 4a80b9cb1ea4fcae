// The compositor's image drawn into a window's surface: every pixel a
// square of scale x scale, the picture at its place, black around it. The
// copy is our own rather than SDL's scaled blit, so that no filter or
// rounding can move a pixel: a screenshot of the window is the image.
#pragma once

#include <SDL.h>

#include "host/picture/compositor.h"
#include "host/window/window_scale.h"

namespace host {

// Draws `image` at `place` (its width and height are the image's at that
// scale) into `surface`, whatever its pixel format; false when the surface
// cannot be locked.
bool DrawPicture(const Image& image, const PicturePlace& place, SDL_Surface* surface);

}  // namespace host
