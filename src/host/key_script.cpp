#include "host/key_script.h"

#include <array>
#include <cctype>
#include <optional>

#include "host/keyboard_layout.h"
#include "pc98/charset.h"

namespace host {
namespace {

// A key token without modifiers: a printable character or a key name.
std::optional<uint16_t> PlainKey(std::string_view token) {
  uint16_t word;
  if (token.size() == 1 && AsciiKeyWord(static_cast<uint8_t>(token[0]), word)) return word;
  return NamedKeyWord(token);
}

// SHIFT+: a character key gives its shifted character; other keys keep
// their word, with SHIFT held.
std::optional<uint16_t> ShiftedKey(std::string_view token) {
  if (token.size() == 1) return ShiftedKeyWord(static_cast<uint8_t>(token[0]));
  return PlainKey(token);
}

// CTRL+: the characters that have a control code (letters, @ [ \ ] ^ _).
std::optional<uint16_t> ControlKey(std::string_view token) {
  if (token.size() != 1) return std::nullopt;
  return ControlKeyWord(static_cast<uint8_t>(token[0]));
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
