// File attributes (INT 21h 43h), delete and rename, through the drives.
// Read-only is the owner's write bit: clearing the attribute sets it.
#pragma once

#include <cstdint>
#include <string_view>

namespace msdos {

constexpr uint8_t kReadOnlyAttribute = 0x01;
constexpr uint8_t kDirectoryAttribute = 0x10;
constexpr uint8_t kNormalAttribute = 0x80;  // set: no attribute bits at all

// The attributes of an existing file or directory, or -1.
int GetFileAttributes(std::string_view dosPath);
// Sets or clears read-only as bit 0 of `attributes` says; false when the
// path does not exist or the change fails.
bool SetFileAttributes(std::string_view dosPath, uint8_t attributes);
// Removes a file. A directory, a read-only file or a file in a directory
// its owner cannot write is refused. false on failure, nothing changed.
bool DeleteFile(std::string_view dosPath);
// Renames a file or directory; it fails, and changes nothing, when the
// source is missing, the target exists (in any case of its name) or the
// target's name holds "*" or "?". A failure is kept in the failure record.
bool RenameFile(std::string_view fromPath, std::string_view toPath);

}  // namespace msdos
