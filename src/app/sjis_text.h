// Byte searches in Shift-JIS text that do not mistake a trail byte for a
// character: the trail byte of a double-byte character can be 5Ch, '\'.
#pragma once

#include <cstddef>
#include <string_view>

// The position of the last backslash that is a character of its own, or
// npos when there is none.
size_t FindLastBackslash(std::string_view text);
