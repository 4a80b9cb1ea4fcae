// The glyphs read on a thread of their own while the display opens and the
// program starts: its first screen asks for them (the title is drawn
// through the character generator), and reading them takes milliseconds.
// A way out by std::exit does not wait for it: the font's state outlives
// every exit (pc98/font.cpp).
#pragma once

#include <thread>

namespace host {

class FontPreload {
 public:
  FontPreload();   // starts reading
  ~FontPreload();  // waits for the reading to end
  FontPreload(const FontPreload&) = delete;
  FontPreload& operator=(const FontPreload&) = delete;

 private:
  std::thread reader_;
};

}  // namespace host
