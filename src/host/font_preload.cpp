#include "host/font_preload.h"

#include "pc98/font.h"

namespace host {

// A build without threads (the web page's) reads them at the first pattern.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
FontPreload::FontPreload() = default;
#else
FontPreload::FontPreload() : reader_(pc98::ReadFont) {}
#endif

FontPreload::~FontPreload() {
  if (reader_.joinable()) reader_.join();
}

}  // namespace host
