// The glyphs read on a thread of their own while the display opens and the
// program starts: its first screen asks for them (the title is drawn
// through the character generator), and reading them takes milliseconds.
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
