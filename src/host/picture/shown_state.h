// What the machine's display shows, kept to tell whether it changed since
// it was last presented: text VRAM, the page shown with its palette, the
// display switches and the cursor. An idle program is asked for keys 50
// times a second, and a frontend presents only when something changed.
#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

namespace host {

class ShownState {
 public:
  using Clock = std::chrono::steady_clock;

  // Whether the display is as when Keep() was last called (false before).
  bool Unchanged() const;
  // Remembers the display as it is now.
  void Keep();

  // For frontends that send whole pictures, at most one every 16 ms: true
  // when one is due now, because the display changed since the last (or
  // `again` wants one whatever it shows) and the last went out 16 ms ago
  // or more. A change that comes sooner is held back, and the next look
  // after the 16 ms is due. `first`: no picture is out (or the device was
  // cleared), due at once. The display is kept when a change is seen.
  bool PictureDue(Clock::time_point now, bool again = false, bool first = false);
  // A picture went out at `now`.
  void PictureSent(Clock::time_point now) { sent_ = now; }
  // Whether a change waits for the 16 ms to pass, and how many are left.
  bool HeldBack() const { return heldBack_; }
  long MsUntilDue(Clock::time_point now) const;

 private:
  std::vector<uint8_t> kept_;
  bool heldBack_ = false;
  Clock::time_point sent_{};
};

}  // namespace host
