/*
 * Writes text with its colour into screen cells and copies parts of strings into bounded buffers;
 * both end their input at the first NUL.
 */
#include "app/show_text.h"

#include <algorithm>

#include "screen/text_screen.h"

void ShowText(int16_t col, int16_t row, ColorCode colour, int effect, std::string_view text) {
  // 12 becomes colour 2 reversed, whatever effect was passed.
  if (colour >= 10) {
    colour = static_cast<ColorCode>(colour - 10);
    effect = kEffectReverse;
  }
  text = text.substr(0, text.find('\0'));
  PutText(col, row, text);
  int end = std::min<int>(col + static_cast<int>(text.size()) - 1, 80);
  // An empty text colours nothing (end would fall before col).
  if (end >= col) SetAttrRect(col, row, end, row, colour, effect);
}

int16_t CopySubstring(char* dest, size_t destSize, std::string_view source, int16_t start,
                      int16_t count) {
  if (destSize == 0) return 0;
  dest[0] = '\0';
  int from = start, n = count;
  // Start -1 with count 3 becomes two bytes from index 0.
  if (from < 0) {
    n += from;
    from = 0;
  }
  source = source.substr(0, source.find('\0'));
  if (from >= static_cast<int>(source.size()) || n <= 0) return 0;
  int copied = std::min<int>(n, static_cast<int>(source.size()) - from);
  // One byte stays free for the NUL, so a destSize of 4 takes three bytes.
  copied = std::min<int>(copied, static_cast<int>(destSize) - 1);
  std::copy_n(source.data() + from, copied, dest);
  dest[copied] = '\0';
  return static_cast<int16_t>(copied);
}
