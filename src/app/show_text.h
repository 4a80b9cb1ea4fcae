// Coloured text on the text screen, and a bounded substring copy.
#pragma once

#include <cstdint>
#include <string_view>

#include "app/app_state.h"

// The text into cells from (col, row), coloured over its length (at most
// to column 80); a ColorCode of 10 or more shows colour - 10 reversed.
void ShowText(int16_t col, int16_t row, ColorCode colour, int effect, std::string_view text);

// Up to count bytes of source from start into dest (NUL-ended), stopping at
// the source's end; a negative start shortens the count. The bytes copied.
// dest holds destSize bytes and is never written past: a copy that would
// not fit is cut.
int16_t CopySubstring(char* dest, size_t destSize, std::string_view source, int16_t start,
                      int16_t count);
