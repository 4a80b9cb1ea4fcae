// What the machine's display shows, kept to tell whether it changed since
// it was last presented: text VRAM, the page shown with its palette, the
// display switches and the cursor. An idle program is asked for keys 50
// times a second, and a frontend presents only when something changed.
#pragma once

#include <cstdint>
#include <vector>

namespace host {

class ShownState {
 public:
  // Whether the display is as when Keep() was last called (false before).
  bool Unchanged() const;
  // Remembers the display as it is now.
  void Keep();

 private:
  std::vector<uint8_t> kept_;
};

}  // namespace host
