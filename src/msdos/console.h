// The DOS console's display side: "$"-string output (INT 21h 09h) with the
// escape sequences of the function-key line and the line mode, the key
// assignments by key number (INT DCh, CL = 0Ch / 0Dh), and the console's
// bytes in the DOS work segment.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace msdos {

constexpr uint16_t kDosWorkSegment = 0x0060;
constexpr uint16_t kConsoleCursorRow = 0x0110;     // 0060:0110 = 0000:0710, from 0
constexpr uint16_t kConsoleLineMode = 0x0113;      // 0060:0113: 0 for 20 lines, 1 for 25
constexpr uint16_t kConsoleCursorColumn = 0x011C;  // 0060:011C = 0000:071C, from 0

// The assignment of one key: up to five bytes and a NUL, as DOS keeps it.
using KeyRecord = std::array<uint8_t, 6>;
constexpr uint16_t kKeyUp = 0x19, kKeyLeft = 0x1A, kKeyRight = 0x1B, kKeyDown = 0x1C;

// 25 lines, the function-key line shown, the start assignments, the cursor
// at row 0, column 0. Call after pc98::ResetMemory and pc98::ResetDisplay.
void ResetConsole();

// INT 21h 09h: writes the bytes up to the first "$". Of what it is given the
// console acts on ESC "[>1h" / "[>1l" (function-key line hidden / shown) and
// ESC "[>3h" / "[>3l" (20 / 25 lines).
void PrintString(std::string_view text);

bool FunctionKeyLineShown();

// INT DCh CL = 0Ch: the assignment of a key number (all zero for a number
// that has none).
KeyRecord ReadKeyAssignment(uint16_t key);
// INT DCh CL = 0Dh: assigns the bytes up to their first NUL, at most five.
void SetKeyAssignment(uint16_t key, std::string_view bytes);

}  // namespace msdos
