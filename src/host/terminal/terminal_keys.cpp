#include "host/terminal/terminal_keys.h"

#include <optional>
#include <string>

#include "host/keys/keyboard_layout.h"
#include "pc98/text_cell.h"

namespace host {
namespace {

// Longer sequences are not keys (and a stuck terminal must not grow one
// without end): they are dropped.
constexpr size_t kMaxSequence = 32;

struct Mods {
  bool shift = false, ctrl = false;
};

// The modifier parameter of xterm's sequences: 1 + (1 SHIFT, 2 ALT, 4 CTRL).
Mods ModsOf(unsigned param) {
  unsigned bits = param > 1 ? param - 1 : 0;
  return {(bits & 1) != 0, (bits & 4) != 0};
}

void Add(std::vector<TypedKey>& keys, uint16_t word, bool shift = false) { keys.push_back(WordKey(word, shift)); }

// The cursor and function keys that end in a letter (CSI or SS3): the
// PC-9801 has HELP where a PC has End.
std::optional<uint16_t> LetterKey(uint8_t final) {
  switch (final) {
    case 'A': return kKeyUp;
    case 'B': return kKeyDown;
    case 'C': return kKeyRight;
    case 'D': return kKeyLeft;
    case 'H': return kKeyHomeClr;
    case 'F': return kKeyHelp;
    case 'P': return FunctionKeyWord(1);
    case 'Q': return FunctionKeyWord(2);
    case 'R': return FunctionKeyWord(3);
    case 'S': return FunctionKeyWord(4);
    default: return std::nullopt;
  }
}

// The keys of the form CSI n ~ (vt220, xterm, rxvt, tmux). The PC-9801's
// ROLL UP moves the text up, as Page Down does; F12 is STOP, the key beside
// the function keys that the PC-9801 has and a PC lacks (terminals send no
// Pause key).
std::optional<uint16_t> TildeKey(unsigned n) {
  switch (n) {
    case 1: case 7: return kKeyHomeClr;
    case 2: return kKeyIns;
    case 3: return kKeyDel;
    case 4: case 8: return kKeyHelp;
    case 5: return kKeyRollDown;
    case 6: return kKeyRollUp;
    case 11: case 12: case 13: case 14: case 15: return FunctionKeyWord(static_cast<int>(n) - 10);
    case 17: case 18: case 19: case 20: case 21: return FunctionKeyWord(static_cast<int>(n) - 11);
    case 24: return kKeyStop;
    default: return std::nullopt;
  }
}

// A control byte or printable ASCII character.
void ByteKey(uint8_t b, const KeyDecoderModes& modes, std::vector<TypedKey>& keys) {
  switch (b) {
    case '\r': Add(keys, kKeyReturn); return;  // CTRL+M sends it too: both accept
    case '\t': Add(keys, kKeyTab); return;
    case 0x7F: Add(keys, kKeyBs); return;
    case 0x08:
      if (modes.erase == 0x08) Add(keys, kKeyBs);
      else Add(keys, *ControlKeyWord('H'));
      return;
    default: break;
  }
  if (b < 0x20) {
    if (std::optional<uint16_t> word = ControlKeyWord(static_cast<uint8_t>(b + 0x40))) Add(keys, *word);
    return;
  }
  if (std::optional<KeyStroke> key = AsciiKey(b)) Add(keys, key->word, key->shift);
}

// A key reported by its character and modifiers (CSI u, xterm's
// modifyOtherKeys): the only way a terminal tells CTRL+[ from ESC.
void CodeKey(unsigned code, Mods mods, std::vector<TypedKey>& keys) {
  if (mods.ctrl && code >= 0x40 && code < 0x7F) {
    if (std::optional<uint16_t> word = ControlKeyWord(static_cast<uint8_t>(code))) {
      Add(keys, *word);
      return;
    }
  }
  switch (code) {
    case 27: Add(keys, kKeyEsc); return;
    case 13: Add(keys, kKeyReturn); return;
    case 9: Add(keys, kKeyTab, mods.shift); return;
    case 8: case 127: Add(keys, kKeyBs); return;
    case 32: Add(keys, kKeySpace, mods.shift); return;
    default: break;
  }
  if (code > 0x20 && code < 0x7F) {
    if (mods.shift) {
      if (std::optional<uint16_t> word = ShiftedKeyWord(static_cast<uint8_t>(code))) Add(keys, *word, true);
    } else if (std::optional<KeyStroke> key = AsciiKey(static_cast<uint8_t>(code))) {
      Add(keys, key->word, key->shift);
    }
    return;
  }
  if (code >= 0x80 && code <= 0x10FFFF) {
    std::string utf8;
    pc98::AppendUtf8(utf8, static_cast<char32_t>(code));
    keys.push_back(CharacterKey(utf8));
  }
}

// The numbers of a sequence's parameters ("1;5", "27;2;91"); a missing
// one is 0, sub-parameters after ':' are ignored.
std::vector<unsigned> Parameters(std::string_view text) {
  std::vector<unsigned> out(1, 0);
  bool sub = false;
  for (char c : text) {
    if (c == ';') {
      out.push_back(0);
      sub = false;
    } else if (c == ':') {
      sub = true;
    } else if (c >= '0' && c <= '9' && !sub && out.back() < 100000) {
      out.back() = out.back() * 10 + static_cast<unsigned>(c - '0');
    }
  }
  return out;
}

void CsiKey(std::string_view params, uint8_t final, std::vector<TypedKey>& keys) {
  std::vector<unsigned> p = Parameters(params);
  unsigned modifier = p.size() > 1 ? p[1] : 0;
  switch (final) {
    case '~': case '$': case '^': case '@': {
      if (final == '~' && p[0] == 27 && p.size() > 2) return CodeKey(p[2], ModsOf(modifier), keys);
      // rxvt marks SHIFT with '$', CTRL with '^', both with '@'.
      bool shift = final == '~' ? ModsOf(modifier).shift : final != '^';
      if (std::optional<uint16_t> word = TildeKey(p[0])) Add(keys, *word, shift);
      return;
    }
    case 'u':
      return CodeKey(p[0], ModsOf(modifier), keys);
    case 'a': Add(keys, kKeyUp, true); return;  // rxvt: SHIFT with the arrows
    case 'b': Add(keys, kKeyDown, true); return;
    case 'c': Add(keys, kKeyRight, true); return;
    case 'd': Add(keys, kKeyLeft, true); return;
    case 'Z': Add(keys, kKeyTab, true); return;
    default:
      if (std::optional<uint16_t> word = LetterKey(final)) Add(keys, *word, ModsOf(modifier).shift);
      return;
  }
}

void Ss3Key(unsigned modifier, uint8_t final, std::vector<TypedKey>& keys) {
  if (std::optional<uint16_t> word = LetterKey(final)) return Add(keys, *word, ModsOf(modifier).shift);
  // The keypad in application mode: ESC O p to y are its 0 to 9.
  static constexpr std::string_view kKeypad = "pqrstuvwxyjklmnoX";
  static constexpr std::string_view kKeypadChars = "0123456789*+,-./=";
  size_t at = kKeypad.find(static_cast<char>(final));
  if (at != std::string_view::npos) return Add(keys, *KeypadWord(kKeypadChars[at]));
  switch (final) {
    case 'M': Add(keys, kKeyReturn); return;  // the keypad's Enter
    case 'a': Add(keys, kKeyUp); return;      // rxvt: CTRL with the arrows
    case 'b': Add(keys, kKeyDown); return;
    case 'c': Add(keys, kKeyRight); return;
    case 'd': Add(keys, kKeyLeft); return;
    default: return;
  }
}

// The start of a terminal's answer in a control string at the start of
// `seq`: XTGETTCAP's ESC P 0+r or 1+r, or an OSC with a number and ';'
// (a colour); its length, 0 while the bytes so far may still begin one,
// npos when they do not.
size_t ReportStart(std::string_view seq) {
  if (seq[1] == 'P') {
    for (size_t i = 2; i < 5; ++i) {
      if (i == seq.size()) return 0;
      if (i == 2 ? seq[i] != '0' && seq[i] != '1' : seq[i] != "+r"[i - 3]) return std::string_view::npos;
    }
    return 5;
  }
  size_t i = 2;
  while (i < seq.size() && seq[i] >= '0' && seq[i] <= '9') ++i;
  if (i == seq.size()) return 0;
  return i > 2 && seq[i] == ';' ? i + 1 : std::string_view::npos;
}

// A terminal's answer that comes after its time (kxcv asks at the start)
// is no keys: up to its ST (ESC \) or BEL, 0 to wait for the rest.
// Anything else after ESC P or ESC ] is ESC and a key of its own.
size_t ReportString(std::string_view seq, bool timedOut, std::vector<TypedKey>& keys) {
  constexpr size_t kMaxReport = 256;
  size_t start = ReportStart(seq);
  if (start == std::string_view::npos || (start == 0 && timedOut)) {
    Add(keys, kKeyEsc);
    return 1;
  }
  if (start == 0) return 0;
  for (size_t i = start; i < seq.size(); ++i) {
    if (seq[i] == '\x07' && seq[1] == ']') return i + 1;
    if (seq[i] == '\x1b' && i + 1 < seq.size() && seq[i + 1] == '\\') return i + 2;
  }
  // Cut short: dropped once the rest is overdue, or too long for an answer.
  return timedOut || seq.size() > kMaxReport ? seq.size() : 0;
}

// An escape sequence at the start of `seq` (seq[0] is ESC): the bytes it
// takes, 0 to wait for more.
size_t EscapeKey(std::string_view seq, bool timedOut, std::vector<TypedKey>& keys) {
  auto lone = [&]() -> size_t {  // ESC alone, the next byte a key of its own
    if (!timedOut && seq.size() < 3) return 0;
    Add(keys, kKeyEsc);
    return 1;
  };
  if (seq.size() == 1) {
    if (!timedOut) return 0;
    Add(keys, kKeyEsc);
    return 1;
  }
  uint8_t kind = static_cast<uint8_t>(seq[1]);
  if (kind == 'P' || kind == ']') return ReportString(seq, timedOut, keys);
  if (kind != '[' && kind != 'O') {
    Add(keys, kKeyEsc);
    return 1;
  }
  if (seq.size() == 2) return lone();
  size_t i = 2;
  if (kind == '[' && seq[2] == '[') {  // the Linux console's F1 to F5: ESC [ [ A to E
    if (seq.size() < 4) return timedOut ? seq.size() : 0;
    uint8_t final = static_cast<uint8_t>(seq[3]);
    if (final >= 'A' && final <= 'E') Add(keys, FunctionKeyWord(final - 'A' + 1));
    return 4;
  }
  while (i < seq.size() && seq[i] >= 0x30 && seq[i] <= 0x3F) ++i;
  if (i == seq.size()) return timedOut || i > kMaxSequence ? i : 0;
  uint8_t final = static_cast<uint8_t>(seq[i]);
  std::string_view params = seq.substr(2, i - 2);
  // Too long, or with a private marker (a terminal's report): not a key.
  if (i > kMaxSequence || (!params.empty() && params[0] >= 0x3C)) return i + 1;
  if (kind == '[') CsiKey(params, final, keys);
  else Ss3Key(Parameters(params)[0], final, keys);
  return i + 1;
}

// The length of a UTF-8 sequence from its first byte, 0 when it cannot
// start one.
size_t Utf8Length(uint8_t b) {
  if (b >= 0xC2 && b <= 0xDF) return 2;
  if (b >= 0xE0 && b <= 0xEF) return 3;
  if (b >= 0xF0 && b <= 0xF4) return 4;
  return 0;
}

}  // namespace

size_t DecodeTerminalKeys(std::string_view bytes, bool timedOut, const KeyDecoderModes& modes,
                          std::vector<TypedKey>& keys) {
  size_t pos = 0;
  while (pos < bytes.size()) {
    uint8_t b = static_cast<uint8_t>(bytes[pos]);
    if (b == 0x1B) {
      size_t used = EscapeKey(bytes.substr(pos), timedOut, keys);
      if (used == 0) break;
      pos += used;
      continue;
    }
    if (b < 0x80) {
      ByteKey(b, modes, keys);
      ++pos;
      continue;
    }
    size_t length = Utf8Length(b);
    size_t have = 1;
    while (have < length && pos + have < bytes.size() && (static_cast<uint8_t>(bytes[pos + have]) & 0xC0) == 0x80)
      ++have;
    if (length != 0 && have < length && pos + have == bytes.size() && !timedOut) break;  // the rest is coming
    if (length == 0 || have < length) {  // not UTF-8: a character nobody can type
      keys.push_back(BellKey());
      pos += have;
      continue;
    }
    keys.push_back(CharacterKey(bytes.substr(pos, length)));
    pos += length;
  }
  return pos;
}

}  // namespace host
