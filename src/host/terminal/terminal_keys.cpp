#include "host/terminal/terminal_keys.h"

#include <ncurses.h>

#include <string>

#include "host/key_script.h"
#include "pc98/charset.h"
#include "pc98/text_cell.h"

namespace host {
namespace {

bool FunctionKey(int code, TypedKey& key) {
  struct Map {
    int code;
    uint16_t word;
    bool shift;
  };
  // The PC-9801 has ROLL UP where a PC has Page Down (the text moves up),
  // and HELP where the PC has End.
  static const Map kMap[] = {
      {KEY_UP, 0x3A00, false},    {KEY_DOWN, 0x3D00, false},  {KEY_LEFT, 0x3B00, false},
      {KEY_RIGHT, 0x3C00, false}, {KEY_SLEFT, 0x3B00, true},  {KEY_SRIGHT, 0x3C00, true},
      {KEY_NPAGE, 0x3600, false}, {KEY_PPAGE, 0x3700, false}, {KEY_IC, 0x3800, false},
      {KEY_DC, 0x3900, false},    {KEY_HOME, 0x3E00, false},  {KEY_END, 0x3F00, false},
      {KEY_BACKSPACE, 0x0E08, false}, {KEY_ENTER, 0x1C0D, false}, {KEY_BTAB, 0x0F09, true},
  };
  for (const Map& m : kMap) {
    if (m.code == code) {
      key.words = {m.word};
      key.shift = m.shift;
      return true;
    }
  }
  if (code >= KEY_F(1) && code <= KEY_F(10)) {
    key.words = {static_cast<uint16_t>((0x62 + code - KEY_F(1)) << 8)};
    return true;
  }
  return false;
}

// Control characters: the CTRL+letter words of the keyboard.
bool ControlCharacter(int c, TypedKey& key) {
  static const uint8_t kLetterScan[26] = {0x1D, 0x2D, 0x2B, 0x1F, 0x12, 0x20, 0x21, 0x22, 0x17,
                                          0x23, 0x24, 0x25, 0x2F, 0x2E, 0x18, 0x19, 0x10, 0x13,
                                          0x1E, 0x14, 0x16, 0x2C, 0x11, 0x2A, 0x15, 0x29};
  switch (c) {
    case 0x1B: key.words = {0x001B}; return true;
    case '\r':
    case '\n': key.words = {0x1C0D}; return true;
    case '\t': key.words = {0x0F09}; return true;
    case 0x08:
    case 0x7F: key.words = {0x0E08}; return true;
    default: break;
  }
  if (c >= 1 && c <= 26) {
    key.words = {static_cast<uint16_t>(kLetterScan[c - 1] << 8 | c)};
    return true;
  }
  return false;
}

}  // namespace

bool TerminalKey(int value, bool isKeyCode, TypedKey& key) {
  key = TypedKey{};
  if (isKeyCode) return FunctionKey(value, key);
  if (value < 0x20 || value == 0x7F) return ControlCharacter(value, key);
  if (value == ' ') {
    key.words = {0x3420};
    return true;
  }
  uint16_t word;
  if (value < 0x7F) {
    if (!AsciiKeyWord(static_cast<uint8_t>(value), word)) return false;
    key.words = {word};
    return true;
  }
  // Anything else arrives as its Shift-JIS bytes, as from the input front end.
  std::string utf8;
  pc98::AppendUtf8(utf8, static_cast<char32_t>(value));
  std::optional<std::string> sjis = pc98::Utf8ToSjis(utf8);
  if (!sjis || sjis->empty()) return false;
  for (char b : *sjis) key.words.push_back(static_cast<uint8_t>(b));
  return true;
}

}  // namespace host
