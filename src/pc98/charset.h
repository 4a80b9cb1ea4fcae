// Shift-JIS (the PC-9801's code, CP932) <-> UTF-8 (the host's).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pc98 {

// Exact conversions: nothing when any byte sequence has no counterpart.
std::optional<std::string> SjisToUtf8(std::string_view sjis);
std::optional<std::string> Utf8ToSjis(std::string_view utf8);

// The character of the two-byte code (lead, trail); nothing when CP932
// assigns none.
std::optional<char32_t> SjisCharacter(uint8_t lead, uint8_t trail);

// For showing text: bytes that do not convert become U+FFFD, one per byte.
std::string SjisToUtf8Lossy(std::string_view sjis);

}  // namespace pc98
