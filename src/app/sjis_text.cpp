#include "app/sjis_text.h"

size_t FindLastBackslash(std::string_view text) {
  size_t found = std::string_view::npos;
  for (size_t i = 0; i < text.size(); ++i) {
    auto b = static_cast<unsigned char>(text[i]);
    if ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) {
      ++i;  // the trail byte is part of this character
    } else if (b == '\\') {
      found = i;
    }
  }
  return found;
}
