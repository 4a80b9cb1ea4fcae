/*
 * Draws titles in the graphic plane with a shadow, or as reversed text when App.GraphicFrames is
 * 0.
 */
#include "app/title.h"

#include "app/app_state.h"
#include "app/show_text.h"
#include "screen/graphic_plane.h"
#include "screen/text_screen.h"

void DrawTitle(int16_t col, int16_t row, std::string_view text) {
  if (col < 1 || col > 80 || row < 1 || row > 25) return;
  if (App.GraphicFrames) {
    // Cells are 8 by 16 dots: column 3, row 2 starts at (16, 16).
    uint16_t x = static_cast<uint16_t>((col - 1) * 8), y = static_cast<uint16_t>((row - 1) * 16);
    // The shadow goes first, 3 dots right of the title and 2 below, so the title lies over it.
    DrawWideText(text, x + 6, y + 2, App.ShadowSlot | kBoldStyle);
    DrawWideText(text, x + 3, y, App.TitleSlot | kBoldStyle);
    return;
  }
  ShowText(col, row, App.TitleTextColor, kEffectReverse, text);
}

void DrawWideText(std::string_view text, uint16_t x, uint16_t y, int style) {
  // Whole characters only: a lone byte at the end is not a character.
  for (size_t i = 0; i + 1 < text.size() && text[i] != '\0'; i += 2, x += 16)
    DrawFontText(text.data() + i, x, y, style);
}
