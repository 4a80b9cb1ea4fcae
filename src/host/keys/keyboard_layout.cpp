#include "host/keys/keyboard_layout.h"

#include <array>

namespace host {
namespace {

// A key cap: scan code, the character unshifted and shifted, the kana
// unshifted and shifted (Shift-JIS half-width codes; 0 where none).
struct KeyCap {
  uint8_t scan;
  char plain, shifted;
  uint8_t kana, kanaShifted;
};

constexpr std::array<KeyCap, 48> kKeyCaps = {{
    {0x01, '1', '!', 0xC7, 0},    {0x02, '2', '"', 0xCC, 0},    {0x03, '3', '#', 0xB1, 0xA7},
    {0x04, '4', '$', 0xB3, 0xA9}, {0x05, '5', '%', 0xB4, 0xAA}, {0x06, '6', '&', 0xB5, 0xAB},
    {0x07, '7', '\'', 0xD4, 0xAC}, {0x08, '8', '(', 0xD5, 0xAD}, {0x09, '9', ')', 0xD6, 0xAE},
    {0x0A, '0', 0, 0xDC, 0xA6},   {0x0B, '-', '=', 0xCE, 0},    {0x0C, '^', '~', 0xCD, 0},
    {0x0D, '\\', '|', 0xB0, 0},   {0x10, 'q', 'Q', 0xC0, 0},    {0x11, 'w', 'W', 0xC3, 0},
    {0x12, 'e', 'E', 0xB2, 0xA8}, {0x13, 'r', 'R', 0xBD, 0},    {0x14, 't', 'T', 0xB6, 0},
    {0x15, 'y', 'Y', 0xDD, 0},    {0x16, 'u', 'U', 0xC5, 0},    {0x17, 'i', 'I', 0xC6, 0},
    {0x18, 'o', 'O', 0xD7, 0},    {0x19, 'p', 'P', 0xBE, 0},    {0x1A, '@', '`', 0xDE, 0},
    {0x1B, '[', '{', 0xDF, 0xA2}, {0x1D, 'a', 'A', 0xC1, 0},    {0x1E, 's', 'S', 0xC4, 0},
    {0x1F, 'd', 'D', 0xBC, 0},    {0x20, 'f', 'F', 0xCA, 0},    {0x21, 'g', 'G', 0xB7, 0},
    {0x22, 'h', 'H', 0xB8, 0},    {0x23, 'j', 'J', 0xCF, 0},    {0x24, 'k', 'K', 0xC9, 0},
    {0x25, 'l', 'L', 0xD8, 0},    {0x26, ';', '+', 0xDA, 0},    {0x27, ':', '*', 0xB9, 0},
    {0x28, ']', '}', 0xD1, 0xA3}, {0x29, 'z', 'Z', 0xC2, 0xAF}, {0x2A, 'x', 'X', 0xBB, 0},
    {0x2B, 'c', 'C', 0xBF, 0},    {0x2C, 'v', 'V', 0xCB, 0},    {0x2D, 'b', 'B', 0xBA, 0},
    {0x2E, 'n', 'N', 0xD0, 0},    {0x2F, 'm', 'M', 0xD3, 0},    {0x30, ',', '<', 0xC8, 0xA4},
    {0x31, '.', '>', 0xD9, 0xA1}, {0x32, '/', '?', 0xD2, 0xA5}, {0x33, 0, '_', 0xDB, 0},
}};

struct NamedKey {
  std::string_view name;
  uint16_t word;
};

constexpr std::array<NamedKey, 38> kNamedKeys = {{
    {"ESC", kKeyEsc},     {"RETURN", kKeyReturn}, {"SPACE", kKeySpace}, {"TAB", kKeyTab},
    {"BS", kKeyBs},       {"UP", kKeyUp},         {"DOWN", kKeyDown},   {"LEFT", kKeyLeft},
    {"RIGHT", kKeyRight}, {"ROLLUP", kKeyRollUp}, {"ROLLDOWN", kKeyRollDown}, {"INS", kKeyIns},
    {"DEL", kKeyDel},     {"HOME", kKeyHomeClr},  {"HELP", kKeyHelp},   {"STOP", kKeyStop},
    {"F1", 0x6200},       {"F2", 0x6300},         {"F3", 0x6400},       {"F4", 0x6500},
    {"F5", 0x6600},       {"F6", 0x6700},         {"F7", 0x6800},       {"F8", 0x6900},
    {"F9", 0x6A00},       {"F10", 0x6B00},        {"KP0", 0x4E30},      {"KP1", 0x4A31},
    {"KP2", 0x4B32},      {"KP3", 0x4C33},        {"KP4", 0x4634},      {"KP5", 0x4735},
    {"KP6", 0x4836},      {"KP7", 0x4237},        {"KP8", 0x4338},      {"KP9", 0x4439},
    {"XFER", 0x3500},     {"NFER", 0x5100},
}};

const KeyCap* FindCap(uint8_t c) {
  for (const KeyCap& cap : kKeyCaps)
    if (c != 0 && (static_cast<uint8_t>(cap.plain) == c || static_cast<uint8_t>(cap.shifted) == c)) return &cap;
  return nullptr;
}

uint16_t Word(uint8_t scan, uint8_t character) { return static_cast<uint16_t>(scan << 8 | character); }

}  // namespace

std::optional<KeyStroke> AsciiKey(uint8_t c) {
  if (c == ' ') return KeyStroke{kKeySpace, false};
  const KeyCap* cap = c > 0x20 && c < 0x7F ? FindCap(c) : nullptr;
  if (!cap) return std::nullopt;
  return KeyStroke{Word(cap->scan, c), static_cast<uint8_t>(cap->plain) != c};
}

bool AsciiKeyWord(uint8_t c, uint16_t& word) {
  std::optional<KeyStroke> key = c != ' ' ? AsciiKey(c) : std::nullopt;
  if (!key) return false;
  word = key->word;
  return true;
}

std::optional<uint16_t> ShiftedKeyWord(uint8_t c) {
  const KeyCap* cap = c > 0x20 && c < 0x7F ? FindCap(c) : nullptr;
  if (!cap) return std::nullopt;
  return Word(cap->scan, static_cast<uint8_t>(cap->shifted ? cap->shifted : c));
}

std::optional<uint16_t> ControlKeyWord(uint8_t c) {
  uint8_t upper = c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 'a' + 'A') : c;
  if (upper < '@' || upper > '_') return std::nullopt;
  const KeyCap* cap = FindCap(c);
  if (!cap) return std::nullopt;
  return Word(cap->scan, static_cast<uint8_t>(upper - '@'));
}

std::optional<KeyStroke> KanaKey(uint8_t kana) {
  if (kana == 0) return std::nullopt;
  for (const KeyCap& cap : kKeyCaps) {
    if (cap.kana == kana) return KeyStroke{Word(cap.scan, kana), false};
    if (cap.kanaShifted == kana) return KeyStroke{Word(cap.scan, kana), true};
  }
  return std::nullopt;
}

std::optional<uint16_t> KeypadWord(char c) {
  static constexpr std::array<std::pair<char, uint8_t>, 17> kKeypad = {{
      {'-', 0x40}, {'/', 0x41}, {'7', 0x42}, {'8', 0x43}, {'9', 0x44}, {'*', 0x45},
      {'4', 0x46}, {'5', 0x47}, {'6', 0x48}, {'+', 0x49}, {'1', 0x4A}, {'2', 0x4B},
      {'3', 0x4C}, {'=', 0x4D}, {'0', 0x4E}, {',', 0x4F}, {'.', 0x50},
  }};
  for (const auto& [character, scan] : kKeypad)
    if (character == c) return Word(scan, static_cast<uint8_t>(c));
  return std::nullopt;
}

std::optional<uint16_t> NamedKeyWord(std::string_view name) {
  for (const NamedKey& k : kNamedKeys)
    if (k.name == name) return k.word;
  return std::nullopt;
}

}  // namespace host
