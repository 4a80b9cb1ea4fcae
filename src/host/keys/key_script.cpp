#include "host/keys/key_script.h"

#include <array>
#include <cctype>
#include <optional>

#include "host/keys/keyboard_layout.h"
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

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string Bad(std::string_view token, std::string_view why) {
  return "bad key script token '" + Printable(token) + "': " + std::string(why);
}

// The body of a "text" token from after its opening quote; `pos` is left
// after the closing quote. An error when it has none or a bad escape (the
// first one; the token still runs to its closing quote).
std::string QuotedText(std::string_view script, size_t& pos, std::string& text) {
  std::string error;
  while (pos < script.size()) {
    char c = script[pos++];
    if (c == '"') return error;
    if (c == '\\') {
      if (pos >= script.size()) break;
      if (script[pos] != '"' && script[pos] != '\\') {
        size_t length = Utf8CharLength(script.substr(pos));
        if (error.empty()) {
          error = '\\';
          error += Printable(script.substr(pos, length));
          error += " is not an escape (inside a text only \\\" and \\\\ escape)";
        }
        pos += length;
        continue;
      }
      c = script[pos++];
    }
    if (error.empty()) text += c;
  }
  return "a text needs its closing \"";
}

// Every character of a text must be typeable: one conversion of the whole
// text, and only when that fails a look for the character at fault.
std::string CheckText(std::string_view text) {
  bool convertible = pc98::Utf8ToSjis(text).has_value();
  for (size_t i = 0; i < text.size();) {
    size_t length = Utf8CharLength(text.substr(i));
    std::string_view one = text.substr(i, length);
    uint8_t b = static_cast<uint8_t>(one[0]);
    if (b < 0x20 || b == 0x7F)
      return "the text has the control character " + Printable(one) + " (only spaces and printable characters)";
    if (b >= 0x80 && length == 1) return "the text has the byte " + Printable(one) + ", which is not UTF-8";
    if (!convertible) {
      if (!TypeCharacter(one)) return "the text has " + Printable(one) + ", which has no Shift-JIS form";
    }
    i += length;
  }
  return {};
}

uint32_t AddText(KeyScript& out, std::string_view text) {
  uint32_t at = static_cast<uint32_t>(out.texts.size());
  out.texts.append(text);
  return at;
}

std::string ParseToken(std::string_view token, KeyScript& out) {
  static constexpr std::array<std::pair<std::string_view, SnapshotKind>, 3> kSnapshots = {
      {{"@text:", SnapshotKind::Text}, {"@attrs:", SnapshotKind::Attrs}, {"@png:", SnapshotKind::Png}}};
  for (const auto& [prefix, kind] : kSnapshots) {
    if (token.substr(0, prefix.size()) != prefix) continue;
    std::string_view path = token.substr(prefix.size());
    if (path.empty()) return Bad(token, "the snapshot needs a file name");
    for (char c : path)
      if (static_cast<uint8_t>(c) < 0x20 || c == 0x7F) return Bad(token, "the file name has a control character");
    ScriptStep step;
    step.kind = StepKind::Snapshot;
    step.snapshot = kind;
    step.textAt = AddText(out, path);
    step.textSize = static_cast<uint32_t>(path.size());
    out.steps.push_back(step);
    return {};
  }
  if (token.size() > 1 && token[0] == '@') return Bad(token, "unknown snapshot (@text:, @attrs:, @png:)");

  ScriptStep step;
  std::optional<uint16_t> word;
  if (token.substr(0, 6) == "SHIFT+" && token.size() > 6) {
    word = ShiftedKey(token.substr(6));
    step.shift = true;
    if (!word) return Bad(token, "SHIFT+ takes a key name or a printable character");
  } else if (token.substr(0, 5) == "CTRL+" && token.size() > 5) {
    word = ControlKey(token.substr(5));
    if (!word) return Bad(token, "CTRL+ takes a letter or one of @ [ \\ ] ^ _");
  } else if (token.substr(0, 2) == "0x") {
    word = HexWord(token);
    if (!word) return Bad(token, "a key word is 0x and one to four hex digits");
  } else {
    word = PlainKey(token);
  }
  if (!word)
    return Bad(token, "not a key (a printable ASCII character, a key name, \"text\", 0x1C0D or @snapshot:FILE)");
  step.word = *word;
  out.steps.push_back(step);
  return {};
}

}  // namespace

size_t Utf8CharLength(std::string_view text) {
  if (text.empty()) return 0;
  uint8_t b = static_cast<uint8_t>(text[0]);
  size_t length = b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 1;
  if (length > text.size()) return 1;
  for (size_t i = 1; i < length; ++i)
    if ((static_cast<uint8_t>(text[i]) & 0xC0) != 0x80) return 1;
  return length;
}

std::optional<TypedKey> TypeCharacter(std::string_view utf8) {
  TypedKey key = CharacterKey(utf8);
  if (key.bell || (key.words.empty() && key.consoleText.size() == 1)) return std::nullopt;
  return key;
}

std::string Printable(std::string_view text, size_t limit) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  size_t shown = 0;
  for (size_t i = 0; i < text.size();) {
    if (shown == limit) return out + "...";
    size_t length = Utf8CharLength(text.substr(i));
    uint8_t b = static_cast<uint8_t>(text[i]);
    if (b == '\n') out += "\\n";
    else if (b == '\r') out += "\\r";
    else if (b == '\t') out += "\\t";
    else if (b < 0x20 || b == 0x7F || (b >= 0x80 && length == 1))
      out += std::string("\\x") + kHex[b >> 4] + kHex[b & 15];
    else out.append(text.substr(i, length));
    i += length;
    ++shown;
  }
  return out;
}

std::string ParseKeyScript(std::string_view script, KeyScript& out) {
  // Room for one step per run of non-blanks, at most: the steps take no
  // more than six times the script, without the doubling of a growing vector.
  size_t runs = 0;
  for (size_t i = 0; i < script.size(); ++i)
    if (!IsBlank(script[i]) && (i == 0 || IsBlank(script[i - 1]))) ++runs;
  out.steps.reserve(out.steps.size() + runs);
  size_t pos = 0;
  while (pos < script.size()) {
    if (IsBlank(script[pos])) {
      ++pos;
      continue;
    }
    size_t start = pos;
    if (script[pos] == '"') {
      ++pos;
      std::string text;
      std::string why = QuotedText(script, pos, text);
      std::string_view token = script.substr(start, pos - start);
      if (!why.empty()) return Bad(token, why);
      if (pos < script.size() && !IsBlank(script[pos])) {
        size_t end = pos;
        while (end < script.size() && !IsBlank(script[end])) ++end;
        return Bad(script.substr(start, end - start), "a blank must follow the closing \"");
      }
      why = CheckText(text);
      if (!why.empty()) return Bad(token, why);
      if (text.empty()) continue;
      ScriptStep step;
      step.kind = StepKind::Text;
      step.textAt = AddText(out, text);
      step.textSize = static_cast<uint32_t>(text.size());
      out.steps.push_back(step);
      continue;
    }
    while (pos < script.size() && !IsBlank(script[pos])) ++pos;
    std::string error = ParseToken(script.substr(start, pos - start), out);
    if (!error.empty()) return error;
  }
  return {};
}

}  // namespace host
