// How much of the graphic look a terminal frame keeps: of the blank cells
// (no text drawn over the graphics) whose exact image holds structure, the
// share whose structure the frame shows in the right place.
//
// A cell holds structure when 6 or more of its pixels are more than 40
// levels (in some channel) off its main colour, the colour most of its
// pixels have. It is kept when 80% of those pixels lie within 1 pixel
// across and 2 down or up of a structure pixel of the rendered cell, found
// the same way against the rendered cell's own main colour.
#pragma once

#include "host/picture/compositor.h"

namespace host {

struct KeptStructure {
  int cells = 0;  // blank cells holding structure
  int kept = 0;
  double Percent() const { return cells ? 100.0 * kept / cells : 100.0; }
};

// `graphic`: the graphic layer alone; `exact`: the compositor's image (text
// and cursor over it); `rendered`: the frame drawn back to pixels. A cell
// is blank where `exact` and `graphic` agree.
KeptStructure MeasureKeptStructure(const Image& graphic, const Image& exact, const Image& rendered);

}  // namespace host
