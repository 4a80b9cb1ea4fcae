// File attributes (INT 21h 43h), delete and rename, through the drives.
// Read-only is the owner's write bit: clearing the attribute sets it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace msdos {

constexpr uint8_t kReadOnlyAttribute = 0x01;
constexpr uint8_t kDirectoryAttribute = 0x10;
constexpr uint8_t kNormalAttribute = 0x80;  // set: no attribute bits at all

constexpr int kNotFound = -1;
// The host could not tell (an I/O error on the directory, a search
// refused): kept in the failure record, never taken for "not there".
constexpr int kLookupFailed = -2;

// The attributes of an existing file or directory, kNotFound, or
// kLookupFailed.
int GetFileAttributes(std::string_view dosPath);
// Sets or clears read-only as bit 0 of `attributes` says; false when the
// path does not exist or the change fails.
bool SetFileAttributes(std::string_view dosPath, uint8_t attributes);
// Removes a file. A directory, a read-only file or a file in a directory
// its owner cannot write is refused. false on failure, nothing changed; a
// removal the host refused is kept in the failure record.
bool DeleteFile(std::string_view dosPath);
// Renames a file or directory; it fails, and changes nothing, when the
// source is missing, the target exists (in any case of its name) or the
// target's name holds "*" or "?". A failure is kept in the failure record.
bool RenameFile(std::string_view fromPath, std::string_view toPath);
// Exchanges two existing files in one step: each name then holds what the
// other held. Where the file system cannot do it in one step it is done
// in three renames through a name of the host's own, each undone when the
// next fails. false (kept in the failure record) when either is missing
// or a directory, or the exchange failed; the two files are then as they were.
bool ExchangeFiles(std::string_view aPath, std::string_view bPath);

// The same on two host paths, for the host's own files: 0, or the host's
// error (the two files then as they were).
int ExchangeHostFiles(const std::string& a, const std::string& b);

}  // namespace msdos
