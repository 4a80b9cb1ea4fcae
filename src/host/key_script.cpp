#include "host/key_script.h"

#include <array>
#include <cctype>
#include <optional>

#include "pc98/charset.h"

namespace host {
namespace {

// The PC-9801 keyboard: scan code, the character unshifted and shifted.
struct KeyCap {
  uint8_t scan;
  char plain, shifted;
};

constexpr std::array<KeyCap, 48> kKeyCaps = {{
    {0x01, '1', '!'}, {0x02, '2', '"'}, {0x03, '3', '#'}, {0x04, '4', '$'}, {0x05, '5', '%'},
    {0x06, '6', '&'}, {0x07, '7', '\''}, {0x08, '8', '('}, {0x09, '9', ')'}, {0x0A, '0', 0},
    {0x0B, '-', '='}, {0x0C, '^', '~'},  {0x0D, '\\', '|'}, {0x10, 'q', 'Q'}, {0x11, 'w', 'W'},
    {0x12, 'e', 'E'}, {0x13, 'r', 'R'},  {0x14, 't', 'T'}, {0x15, 'y', 'Y'}, {0x16, 'u', 'U'},
    {0x17, 'i', 'I'}, {0x18, 'o', 'O'},  {0x19, 'p', 'P'}, {0x1A, '@', '`'}, {0x1B, '[', '{'},
    {0x1D, 'a', 'A'}, {0x1E, 's', 'S'},  {0x1F, 'd', 'D'}, {0x20, 'f', 'F'}, {0x21, 'g', 'G'},
    {0x22, 'h', 'H'}, {0x23, 'j', 'J'},  {0x24, 'k', 'K'}, {0x25, 'l', 'L'}, {0x26, ';', '+'},
    {0x27, ':', '*'}, {0x28, ']', '}'},  {0x29, 'z', 'Z'}, {0x2A, 'x', 'X'}, {0x2B, 'c', 'C'},
    {0x2C, 'v', 'V'}, {0x2D, 'b', 'B'},  {0x2E, 'n', 'N'}, {0x2F, 'm', 'M'}, {0x30, ',', '<'},
    {0x31, '.', '>'}, {0x32, '/', '?'},  {0x33, 0, '_'},
}};

struct NamedKey {
  std::string_view name;
  uint16_t word;
};

constexpr std::array<NamedKey, 38> kNamedKeys = {{
    {"ESC", 0x001B},  {"RETURN", 0x1C0D}, {"SPACE", 0x3420},  {"TAB", 0x0F09},  {"BS", 0x0E08},
    {"UP", 0x3A00},   {"DOWN", 0x3D00},   {"LEFT", 0x3B00},   {"RIGHT", 0x3C00}, {"ROLLUP", 0x3600},
    {"ROLLDOWN", 0x3700}, {"INS", 0x3800}, {"DEL", 0x3900},   {"HOME", 0x3E00}, {"HELP", 0x3F00},
    {"STOP", 0x6000}, {"F1", 0x6200},     {"F2", 0x6300},     {"F3", 0x6400},   {"F4", 0x6500},
    {"F5", 0x6600},   {"F6", 0x6700},     {"F7", 0x6800},     {"F8", 0x6900},   {"F9", 0x6A00},
    {"F10", 0x6B00},  {"KP0", 0x4E30},    {"KP1", 0x4A31},    {"KP2", 0x4B32},  {"KP3", 0x4C33},
    {"KP4", 0x4634},  {"KP5", 0x4735},    {"KP6", 0x4836},    {"KP7", 0x4237},  {"KP8", 0x4338},
    {"KP9", 0x4439},  {"XFER", 0x3500},   {"NFER", 0x5100},
}};

const KeyCap* FindCap(char c) {
  for (const KeyCap& cap : kKeyCaps)
    if (c != 0 && (cap.plain == c || cap.shifted == c)) return &cap;
  return nullptr;
}

uint16_t Word(uint8_t scan, uint8_t character) { return static_cast<uint16_t>(scan << 8 | character); }

// A key token without modifiers: a printable character or a key name.
std::optional<uint16_t> PlainKey(std::string_view token) {
  uint16_t word;
  if (token.size() == 1 && AsciiKeyWord(static_cast<uint8_t>(token[0]), word)) return word;
  for (const NamedKey& k : kNamedKeys)
    if (k.name == token) return k.word;
  return std::nullopt;
}

// SHIFT+: a character key gives its shifted character; other keys keep
// their word, with SHIFT held.
std::optional<uint16_t> ShiftedKey(std::string_view token) {
  if (token.size() == 1) {
    const KeyCap* cap = FindCap(token[0]);
    if (!cap) return std::nullopt;
    return Word(cap->scan, static_cast<uint8_t>(cap->shifted ? cap->shifted : token[0]));
  }
  return PlainKey(token);
}

// CTRL+: the characters that have a control code (letters, @ [ \ ] ^ _).
std::optional<uint16_t> ControlKey(std::string_view token) {
  if (token.size() != 1) return std::nullopt;
  char c = static_cast<char>(std::toupper(static_cast<unsigned char>(token[0])));
  if (c < '@' || c > '_') return std::nullopt;
  const KeyCap* cap = FindCap(token[0]);
  if (!cap) return std::nullopt;
  return Word(cap->scan, static_cast<uint8_t>(c - '@'));
}

std::optional<uint16_t> HexWord(std::string_view token) {
  if (token.size() < 3 || token.size() > 6 || token.substr(0, 2) != "0x") return std::nullopt;
  unsigned value = 0;
  for (char c : token.substr(2)) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
    value = value * 16 + static_cast<unsigned>(std::isdigit(static_cast<unsigned char>(c))
                                                   ? c - '0'
                                                   : std::toupper(static_cast<unsigned char>(c)) - 'A' + 10);
  }
  return static_cast<uint16_t>(value);
}

// The keys of a "text" token's characters, as the input front end would
// deliver them: an ASCII character with its key's scan code, anything else
// as its Shift-JIS bytes with scan code 0, both bytes of a double-byte
// character at once.
std::string TextSteps(std::string_view utf8, std::vector<ScriptStep>& steps) {
  std::optional<std::string> sjis = pc98::Utf8ToSjis(utf8);
  if (!sjis) return "has characters without a Shift-JIS code";
  for (size_t i = 0; i < sjis->size(); ++i) {
    uint8_t b = static_cast<uint8_t>((*sjis)[i]);
    ScriptStep step;
    uint16_t word;
    if (AsciiKeyWord(b, word)) {
      step.words.push_back(word);
    } else if (b == ' ') {
      step.words.push_back(0x3420);
    } else if (((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) && i + 1 < sjis->size()) {
      step.words.push_back(b);
      step.words.push_back(static_cast<uint8_t>((*sjis)[++i]));
    } else if (b >= 0xA1 && b <= 0xDF) {
      step.words.push_back(b);
    } else {
      return "has a character that cannot be typed";
    }
    steps.push_back(std::move(step));
  }
  return {};
}

// The body of a "text" token, from after its opening quote; `end` is
// left after the closing quote.
std::optional<std::string> QuotedText(std::string_view script, size_t& pos) {
  std::string text;
  while (pos < script.size()) {
    char c = script[pos++];
    if (c == '"') return text;
    if (c == '\\') {
      if (pos >= script.size() || (script[pos] != '"' && script[pos] != '\\')) return std::nullopt;
      c = script[pos++];
    }
    text += c;
  }
  return std::nullopt;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string Bad(std::string_view token, std::string_view why) {
  return "bad key script token '" + std::string(token) + "': " + std::string(why);
}

std::string ParseToken(std::string_view token, std::vector<ScriptStep>& steps) {
  static constexpr std::array<std::pair<std::string_view, SnapshotKind>, 3> kSnapshots = {
      {{"@text:", SnapshotKind::Text}, {"@attrs:", SnapshotKind::Attrs}, {"@png:", SnapshotKind::Png}}};
  for (const auto& [prefix, kind] : kSnapshots) {
    if (token.substr(0, prefix.size()) != prefix) continue;
    if (token.size() == prefix.size()) return Bad(token, "the snapshot needs a file name");
    ScriptStep step;
    step.snapshot = true;
    step.kind = kind;
    step.path = std::string(token.substr(prefix.size()));
    steps.push_back(std::move(step));
    return {};
  }
  if (token.size() > 1 && token[0] == '@') return Bad(token, "unknown snapshot (@text:, @attrs:, @png:)");

  ScriptStep step;
  std::optional<uint16_t> word;
  if (token.substr(0, 6) == "SHIFT+" && token.size() > 6) {
    word = ShiftedKey(token.substr(6));
    step.shift = true;
  } else if (token.substr(0, 5) == "CTRL+" && token.size() > 5) {
    word = ControlKey(token.substr(5));
  } else if (token.substr(0, 2) == "0x") {
    word = HexWord(token);
    if (!word) return Bad(token, "a key word is 0x and one to four hex digits");
  } else {
    word = PlainKey(token);
  }
  if (!word) return Bad(token, "not a key");
  step.words.push_back(*word);
  steps.push_back(std::move(step));
  return {};
}

}  // namespace

bool AsciiKeyWord(uint8_t c, uint16_t& word) {
  const KeyCap* cap = c > 0x20 && c < 0x7F ? FindCap(static_cast<char>(c)) : nullptr;
  if (!cap) return false;
  word = Word(cap->scan, c);
  return true;
}

ParsedScript ParseKeyScript(std::string_view script) {
  ParsedScript result;
  size_t pos = 0;
  while (pos < script.size()) {
    if (IsBlank(script[pos])) {
      ++pos;
      continue;
    }
    size_t start = pos;
    if (script[pos] == '"') {
      ++pos;
      std::optional<std::string> text = QuotedText(script, pos);
      std::string_view token = script.substr(start, pos - start);
      if (!text) {
        result.error = Bad(token, "a text needs its closing \" (inside it only \\\" and \\\\ escape)");
        return result;
      }
      if (pos < script.size() && !IsBlank(script[pos])) {
        result.error = Bad(token, "a blank must follow the closing \"");
        return result;
      }
      std::string why = TextSteps(*text, result.steps);
      if (!why.empty()) {
        result.error = Bad(token, why);
        return result;
      }
      continue;
    }
    while (pos < script.size() && !IsBlank(script[pos])) ++pos;
    result.error = ParseToken(script.substr(start, pos - start), result.steps);
    if (!result.error.empty()) return result;
  }
  return result;
}

}  // namespace host
