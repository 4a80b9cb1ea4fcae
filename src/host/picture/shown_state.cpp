#include "host/picture/shown_state.h"

#include <algorithm>
#include <cstring>

#include "pc98/busy.h"
#include "pc98/display.h"
#include "pc98/memory.h"

namespace host {
namespace {

constexpr size_t kTextBytes = 80 * 25 * 2;

// Everything a picture is made of, piece by piece, compared in place.
template <typename Piece>
void ForEachShownPiece(Piece piece) {
  const pc98::DisplayState& d = pc98::Display();
  piece(pc98::Far(pc98::kTextCodeSegment, 0), kTextBytes);
  piece(pc98::Far(pc98::kTextAttrSegment, 0), kTextBytes);
  for (const pc98::Plane& plane : d.pages[d.shownPage & 1]) piece(plane.data(), plane.size());
  std::vector<uint8_t> rest;
  for (const pc98::PaletteLevels& p : d.palette) rest.insert(rest.end(), {p.red, p.green, p.blue});
  rest.insert(rest.end(), d.digital.begin(), d.digital.end());
  rest.insert(rest.end(), {static_cast<uint8_t>(d.textOn), static_cast<uint8_t>(d.graphicOn),
                           static_cast<uint8_t>(d.analogue), static_cast<uint8_t>(d.cursorShown),
                           static_cast<uint8_t>(d.cursorOffset), static_cast<uint8_t>(d.cursorOffset >> 8),
                           d.cursorTop, d.cursorBottom});
  piece(rest.data(), rest.size());
}

}  // namespace

bool ShownState::Unchanged() const {
  size_t at = 0;
  bool same = true;
  ForEachShownPiece([&](const uint8_t* data, size_t size) {
    same = same && at + size <= kept_.size() && std::memcmp(kept_.data() + at, data, size) == 0;
    at += size;
  });
  return same && at == kept_.size() && !kept_.empty();
}

void ShownState::Keep() {
  size_t total = 0;
  ForEachShownPiece([&](const uint8_t*, size_t size) { total += size; });
  kept_.resize(total);  // in place after the first time
  size_t at = 0;
  ForEachShownPiece([&](const uint8_t* data, size_t size) {
    std::memcpy(kept_.data() + at, data, size);
    at += size;
  });
}

bool ShownState::PictureDue(Clock::time_point now, bool again, bool first) {
  if (!first && !again && !heldBack_ && Unchanged()) return false;
  Keep();
  heldBack_ = !first && MsUntilDue(now) > 0;
  return !heldBack_;
}

long ShownState::MsUntilDue(Clock::time_point now) const {
  long since = static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(now - sent_).count());
  return std::max(0L, pc98::kPresentIntervalMs - since);
}

}  // namespace host
