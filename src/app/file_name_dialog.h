// The File command: the input and output names of the direction in force,
// edited in place in their rows of the main screen, completed with the
// data directory, checked, and moved to another drive in the "Change
// Drive" box.
#pragma once

#include <cstdint>

#include "app/change_drive_box.h"

// Result codes between the dialog's steps, besides the key words that
// change nothing.
constexpr int16_t kNameAccepted = 1;
constexpr int16_t kNameUp = 0x3A00;
constexpr int16_t kNameDown = 0x3D00;
constexpr int16_t kLeaveDialog = 0x1B;

// 0 when the dialog ends normally, -1 when the program must end.
int16_t FileNameDialog();
// Edits `name` (room for width + 1 bytes) in the field at (col, row) and
// completes it with dataDir. 1 accepted, 3A00h up, 3D00h down, 1Bh leave
// the dialog, -1 end the program; other key words change nothing.
int16_t EditFileName(uint16_t col, uint16_t row, uint16_t width, char* name, const char* dataDir);
// A letter A to Z in either case, then ":".
bool HasDrivePrefix(const char* path);
