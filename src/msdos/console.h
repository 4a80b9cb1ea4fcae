// The DOS console: "$"-string output (INT 21h 09h) with the escape
// sequences of the function-key line and the line mode; character input
// without waiting (INT 21h 06h, 0Ch) over the BIOS key buffer through the
// key assignments (INT DCh, CL = 0Ch / 0Dh) and the text of the input
// front end; the console's bytes in the DOS work segment.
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
// Key numbers: f·1 to f·10 are 01h to 0Ah.
constexpr uint16_t kKeyF1 = 0x01;
constexpr uint16_t kKeyRollUp = 0x15, kKeyRollDown = 0x16, kKeyIns = 0x17, kKeyDel = 0x18;
constexpr uint16_t kKeyUp = 0x19, kKeyLeft = 0x1A, kKeyRight = 0x1B, kKeyDown = 0x1C;
constexpr uint16_t kKeyHomeClr = 0x1D, kKeyHelp = 0x1E;

// 25 lines, the function-key line shown, the start assignments, no input
// waiting, the cursor at row 0, column 0. Call after pc98::ResetMemory and
// pc98::ResetDisplay.
void ResetConsole();

// INT 21h 09h: writes the bytes up to the first "$". Of what it is given the
// console acts on ESC "[>1h" / "[>1l" (function-key line hidden / shown) and
// ESC "[>3h" / "[>3l" (20 / 25 lines).
void PrintString(std::string_view text);

bool FunctionKeyLineShown();

// INT 21h 06h with DL = FFh: the next console character, without waiting;
// false when none is there after one hand-over to the host, or when an
// interrupt came in this turn (pc98::WatchTurn). The console
// gives, in this order: the rest of an assigned string, the text of the
// input front end, then the keys of the BIOS buffer: a key with character
// 00h that has an assignment gives its bytes one per call (f·1 to f·10,
// ROLL UP, ROLL DOWN, INS, DEL, the cursor keys, HOME/CLR, HELP), one
// without gives nothing; any other key gives its character.
bool ReadConsoleChar(uint8_t& c);
// INT 21h 0Ch with AL = 06h, DL = FFh: empties the console input (the
// assigned bytes still to come, the front end's text, the BIOS buffer),
// then reads as 06h. It never hands over, so nothing can have come in.
bool FlushConsoleAndRead(uint8_t& c);
// The host's input front end: Shift-JIS text (kanji and the like) the
// console delivers byte by byte, each byte paired by the program with the
// scan code of the last key. That key is the front end's own conversion
// key (XFER), as when a person converts what they typed: so text that comes
// right after ← or DEL is typed, not taken for that key once more.
void TypeConsoleText(std::string_view sjis);

// INT DCh CL = 0Ch: the assignment of a key number (all zero for a number
// that has none).
KeyRecord ReadKeyAssignment(uint16_t key);
// INT DCh CL = 0Dh: assigns the bytes up to their first NUL, at most five.
void SetKeyAssignment(uint16_t key, std::string_view bytes);

}  // namespace msdos
