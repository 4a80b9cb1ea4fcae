// The PC-9801 keyboard as the host types on it: the key word (scan code
// high, character low) that a character, a kana or a named key gives, and
// whether SHIFT is held for it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace host {

struct KeyStroke {
  uint16_t word = 0;
  bool shift = false;
  bool operator==(const KeyStroke&) const = default;
};

constexpr uint16_t kKeyEsc = 0x001B, kKeyReturn = 0x1C0D, kKeyBs = 0x0E08, kKeyTab = 0x0F09;
constexpr uint16_t kKeySpace = 0x3420;
constexpr uint16_t kKeyUp = 0x3A00, kKeyDown = 0x3D00, kKeyLeft = 0x3B00, kKeyRight = 0x3C00;
constexpr uint16_t kKeyRollUp = 0x3600, kKeyRollDown = 0x3700, kKeyIns = 0x3800, kKeyDel = 0x3900;
constexpr uint16_t kKeyHomeClr = 0x3E00, kKeyHelp = 0x3F00, kKeyStop = 0x6000;
// f·1 to f·10: scan codes 62h to 6Bh, no character.
constexpr uint16_t FunctionKeyWord(int n) { return static_cast<uint16_t>((0x61 + n) << 8); }

// A printable ASCII character (21h to 7Eh) or the space: its key, SHIFT
// held for the shifted character of a key cap.
std::optional<KeyStroke> AsciiKey(uint8_t c);
// The same word without the shift state; false for any other byte.
bool AsciiKeyWord(uint8_t c, uint16_t& word);
// SHIFT with the key of a character: the key cap's shifted character.
std::optional<uint16_t> ShiftedKeyWord(uint8_t c);
// CTRL with the key of a character that has a control code (letters in
// either case, @ [ \ ] ^ _): the key's scan code with the control code.
std::optional<uint16_t> ControlKeyWord(uint8_t c);
// A half-width katakana (Shift-JIS A1h to DFh) typed on the kana keyboard.
std::optional<KeyStroke> KanaKey(uint8_t kana);
// The numeric keypad's keys: 0 to 9 and - / * + = , . as their own scan
// codes.
std::optional<uint16_t> KeypadWord(char c);
// ESC, RETURN, SPACE, ..., F1 to F10, KP0 to KP9: the key of that name.
std::optional<uint16_t> NamedKeyWord(std::string_view name);

}  // namespace host
