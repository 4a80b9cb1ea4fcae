// The program's name drawn large: bold 16-dot characters with a shadow on
// the graphic plane, or reversed cells in the text look.
#pragma once

#include <cstdint>
#include <string_view>

// text: two-byte characters only.
void DrawTitle(int16_t col, int16_t row, std::string_view text);
// Each two-byte character of text with DrawFontText, 16 pixels apart.
void DrawWideText(std::string_view text, uint16_t x, uint16_t y, int style);
