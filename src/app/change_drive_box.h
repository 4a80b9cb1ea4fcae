// The "Change Drive" box of the file-name dialog: a panel under the name
// being edited, with the drive line of the line editor, while the drive
// monitor watches the floppy drives.
#pragma once

#include <cstddef>
#include <cstdint>

// The buffer the box edits: a copy of a name (47 characters at most) and
// room for the editor's terminator past it.
constexpr size_t kDriveBufferSize = 82;

// buffer (kDriveBufferSize bytes) holds the text the drive line starts
// from. 0 a drive was chosen (buffer then holds its letter and ":"),
// 1 left without choosing, -1 the box cannot be opened.
int16_t ChangeDriveBox(uint16_t col, uint16_t row, char* buffer);
