// Keys as the program reads them: 16-bit key words, the scan code in the
// high byte and the character in the low byte, always compared whole.
// Words from the keyboard BIOS (the menu, the message box, the sequence
// editor) and from the DOS console (the line editor).
#pragma once

#include <cstdint>

using KeyCode = uint16_t;

// The key words the program compares against.
constexpr KeyCode kKeyEsc = 0x001B;
constexpr KeyCode kKeyCtrlBracket = 0x1B1B;
constexpr KeyCode kKeyReturn = 0x1C0D;
constexpr KeyCode kKeyCtrlM = 0x2F0D;
constexpr KeyCode kKeyBs = 0x0E08;
constexpr KeyCode kKeyCtrlH = 0x2208;
constexpr KeyCode kKeyTab = 0x0F09;
constexpr KeyCode kKeySpace = 0x3420;
constexpr KeyCode kKeyRollUp = 0x3600;
constexpr KeyCode kKeyRollDown = 0x3700;
constexpr KeyCode kKeyUp = 0x3A00;
constexpr KeyCode kKeyLeft = 0x3B00;
constexpr KeyCode kKeyRight = 0x3C00;
constexpr KeyCode kKeyDown = 0x3D00;
constexpr KeyCode kKeyHomeClr = 0x3E00;
constexpr KeyCode kKeyHelp = 0x3F00;
constexpr KeyCode kKeyF1 = 0x6200, kKeyF2 = 0x6300, kKeyF3 = 0x6400;
constexpr KeyCode kKeyPad1 = 0x4A31, kKeyPad2 = 0x4B32, kKeyPad3 = 0x4C33;
constexpr KeyCode kKeyCtrlA = 0x1D01;
constexpr KeyCode kKeyCtrlF = 0x2006;
constexpr KeyCode kKeyCtrlS = 0x1E13;
constexpr KeyCode kKeyCtrlD = 0x1F04;
constexpr KeyCode kKeyCtrlG = 0x2107;
constexpr KeyCode kKeyCtrlE = 0x1205;
constexpr KeyCode kKeyCtrlX = 0x2A18;
constexpr KeyCode kKeyCtrlY = 0x1519;
constexpr KeyCode kKeyCtrlN = 0x2E0E;
constexpr KeyCode kKeyCtrlJ = 0x230A;
constexpr KeyCode kKeyKanaY = 0x15DD;  // the Y key in kana mode: ﾝ

constexpr uint8_t ScanOf(KeyCode key) { return static_cast<uint8_t>(key >> 8); }
constexpr uint8_t CharOf(KeyCode key) { return static_cast<uint8_t>(key); }

// INT 18h 00h: waits for the next key of the BIOS buffer.
KeyCode WaitKey();
// INT 18h 05h: the next key, or 0 when none waits.
KeyCode PollKey();
// INT 21h 06h: one console character paired with the scan code of the key
// last pressed (port 41h); false when none waits.
bool ReadConsoleKey(KeyCode& key);
// INT 21h 0Ch, AL = 06h, until it gives nothing: nothing typed ahead stays.
void DiscardPendingKeys();
// Drops every key of the BIOS buffer through its pointers and count.
void ClearKeyBuffer();
// SHIFT held: bit 0 of 0000:053A.
bool ShiftHeld();
