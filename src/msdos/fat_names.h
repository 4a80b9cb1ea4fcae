// 8.3 names as a FAT directory entry holds them: eleven bytes, the base
// and the extension padded with spaces, Shift-JIS without case (only
// ASCII letters are upper-cased; a trail byte is never touched), a first
// byte E5h stored as 05h since E5h marks a free entry.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace msdos {

using ShortName = std::array<uint8_t, 11>;

// The entry name of one path component; nothing when it has none: empty,
// a wildcard, a character DOS refuses, or a second dot. A base longer than
// eight bytes, or an extension longer than three, is cut as DOS cuts it
// (never inside a double-byte character).
std::optional<ShortName> ToShortName(std::string_view component);
// "NAME.EXT" (Shift-JIS) of an entry name, the first byte as the user sees it.
std::string FromShortName(const ShortName& name);
// The checksum a long-name entry keeps of the short entry it belongs to.
uint8_t LongNameChecksum(const ShortName& name);

}  // namespace msdos
