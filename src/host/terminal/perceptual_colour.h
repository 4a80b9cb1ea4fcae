// Colours as the eye compares them: CIELAB (D65), in which a straight
// distance follows how different two colours look, and a colour without
// chroma is a grey.
#pragma once

#include "host/picture/compositor.h"

namespace host {

struct Lab {
  float l = 0, a = 0, b = 0;  // L* 0 to 100
};

Lab ToLab(Rgb c);

// The squared distance between two colours as they look (CIE 1976).
float LookDistance(const Lab& x, const Lab& y);

// A colour the eye takes for a grey: black, white, a grey between, or one
// so little tinted that it reads as one.
bool IsGrey(const Lab& c);
inline bool IsGrey(Rgb c) { return IsGrey(ToLab(c)); }

}  // namespace host
