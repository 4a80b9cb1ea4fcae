// The one-line editor: edits a zero-terminated Shift-JIS text in place in
// a field of one text row, reading its keys from the DOS console, and tells
// how editing ended. Double-byte characters move, delete and are replaced
// whole.
#pragma once

#include <cstdint>

// Results besides the key words of the end keys.
constexpr int16_t kEditAccepted = 1;
constexpr int16_t kEditCancelled = 0;         // ESC, nothing changed
constexpr int16_t kEditCancelledChanged = -1; // ESC after a change

// buffer holds room for width + 1 bytes; the text at most width - 1 bytes.
// col and row 0 count as 1; cursor is the starting index; overwrite not 0
// starts in overwrite mode. width at most 128.
int16_t EditLine(uint16_t col, uint16_t row, char* buffer, uint16_t width, uint16_t cursor,
                 int overwrite);
// With driveLine 1 the field is the drive line: ← and → step through the
// drives present (the drive monitor), the buffer holds a letter and ":".
int16_t EditDriveLine(uint16_t col, uint16_t row, char* buffer, uint16_t width, uint16_t cursor,
                      int overwrite, int driveLine);
