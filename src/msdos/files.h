// DOS file handles (INT 21h 3Dh, 3Fh, 3Eh) through the drives.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace msdos {

// Closes every handle and every text stream and forgets the failure
// record (a new program run).
void ResetFiles();

// The host side shared by handles and text streams. The owner's permission
// bits decide, as they would for a user who is not root.
constexpr int kNulDescriptor = -2;  // an open NUL device: reads give nothing
// A descriptor for reading an existing regular file, kNulDescriptor for
// the NUL device, or -1 (see OpenFile).
int OpenReadDescriptor(std::string_view dosPath);
// Whether the directory holding `hostPath` lets its owner add and remove
// entries. Inside a lookup run a directory found so is taken as still so
// until ForgetWritableParent.
bool ParentWritable(const std::string& hostPath);
// Drops what ParentWritable kept: a mode this layer changed.
void ForgetWritableParent();

// Opens an existing regular file (or the NUL device) for reading. A
// directory, a file whose owner read bit is clear, a dangling link or a
// missing file fails. Returns the handle, or -1.
int OpenFile(std::string_view dosPath);
// Reads up to `count` bytes; the number read, 0 at the end, -1 on failure.
int ReadFile(int handle, uint8_t* buffer, uint16_t count);
// false for a handle that is not open.
bool CloseFile(int handle);

}  // namespace msdos
