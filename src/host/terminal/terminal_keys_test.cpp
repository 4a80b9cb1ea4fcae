#include "host/terminal/terminal_keys.h"

#include <gtest/gtest.h>

namespace host {

void PrintTo(const TypedKey& key, std::ostream* os) {
  *os << "{";
  for (uint16_t w : key.words) *os << std::hex << w << " ";
  *os << (key.shift ? "shift " : "") << (key.bell ? "bell " : "") << key.consoleText.size() << " text bytes}";
}

namespace {

std::vector<TypedKey> Decode(std::string_view bytes, bool timedOut = true, uint8_t erase = 0x7F) {
  std::vector<TypedKey> keys;
  KeyDecoderModes modes;
  modes.erase = erase;
  EXPECT_EQ(DecodeTerminalKeys(bytes, timedOut, modes, keys), bytes.size()) << bytes;
  return keys;
}

// Every key of the README's table as xterm, rxvt and tmux send it, with
// kxcv's modes on (application cursor keys and keypad). An empty sequence:
// that terminal cannot send the key distinctly.
TEST(TerminalKeys, EveryKeyAsEachTerminalSendsIt) {
  struct Case {
    const char* key;
    uint16_t word;
    bool shift;
    const char *xterm, *rxvt, *tmux;
  };
  const Case cases[] = {
      {"ESC", 0x001B, false, "\x1b", "\x1b", "\x1b"},
      {"RETURN", 0x1C0D, false, "\r", "\r", "\r"},
      {"BS", 0x0E08, false, "\x7f", "\x7f", "\x7f"},
      {"TAB", 0x0F09, false, "\t", "\t", "\t"},
      {"space", 0x3420, false, " ", " ", " "},
      {"Q", 0x1051, true, "Q", "Q", "Q"},          {"q", 0x1071, false, "q", "q", "q"},
      {"X", 0x2A58, true, "X", "X", "X"},          {"x", 0x2A78, false, "x", "x", "x"},
      {"M", 0x2F4D, true, "M", "M", "M"},          {"m", 0x2F6D, false, "m", "m", "m"},
      {"F", 0x2046, true, "F", "F", "F"},          {"f", 0x2066, false, "f", "f", "f"},
      {"E", 0x1245, true, "E", "E", "E"},          {"e", 0x1265, false, "e", "e", "e"},
      {"C", 0x2B43, true, "C", "C", "C"},          {"c", 0x2B63, false, "c", "c", "c"},
      {"K", 0x244B, true, "K", "K", "K"},          {"k", 0x246B, false, "k", "k", "k"},
      {"Y", 0x1559, true, "Y", "Y", "Y"},          {"y", 0x1579, false, "y", "y", "y"},
      {"N", 0x2E4E, true, "N", "N", "N"},          {"n", 0x2E6E, false, "n", "n", "n"},
      {"kana Y (n)", 0x15DD, false, "\xef\xbe\x9d", "\xef\xbe\x9d", "\xef\xbe\x9d"},
      {"f1", 0x6200, false, "\x1bOP", "\x1b[11~", "\x1bOP"},
      {"f2", 0x6300, false, "\x1bOQ", "\x1b[12~", "\x1bOQ"},
      {"f3", 0x6400, false, "\x1bOR", "\x1b[13~", "\x1bOR"},
      {"f4", 0x6500, false, "\x1bOS", "\x1b[14~", "\x1bOS"},
      {"f5", 0x6600, false, "\x1b[15~", "\x1b[15~", "\x1b[15~"},
      {"f6", 0x6700, false, "\x1b[17~", "\x1b[17~", "\x1b[17~"},
      {"f7", 0x6800, false, "\x1b[18~", "\x1b[18~", "\x1b[18~"},
      {"f8", 0x6900, false, "\x1b[19~", "\x1b[19~", "\x1b[19~"},
      {"f9", 0x6A00, false, "\x1b[20~", "\x1b[20~", "\x1b[20~"},
      {"f10", 0x6B00, false, "\x1b[21~", "\x1b[21~", "\x1b[21~"},
      {"keypad 0", 0x4E30, false, "\x1bOp", "\x1bOp", "\x1bOp"},
      {"keypad 1", 0x4A31, false, "\x1bOq", "\x1bOq", "\x1bOq"},
      {"keypad 2", 0x4B32, false, "\x1bOr", "\x1bOr", "\x1bOr"},
      {"keypad 3", 0x4C33, false, "\x1bOs", "\x1bOs", "\x1bOs"},
      {"keypad 9", 0x4439, false, "\x1bOy", "\x1bOy", "\x1bOy"},
      {"keypad Enter", 0x1C0D, false, "\x1bOM", "\x1bOM", "\x1bOM"},
      {"ROLL UP", 0x3600, false, "\x1b[6~", "\x1b[6~", "\x1b[6~"},
      {"ROLL DOWN", 0x3700, false, "\x1b[5~", "\x1b[5~", "\x1b[5~"},
      {"up", 0x3A00, false, "\x1bOA", "\x1bOA", "\x1bOA"},
      {"down", 0x3D00, false, "\x1bOB", "\x1bOB", "\x1bOB"},
      {"left", 0x3B00, false, "\x1bOD", "\x1bOD", "\x1bOD"},
      {"right", 0x3C00, false, "\x1bOC", "\x1bOC", "\x1bOC"},
      {"SHIFT+up", 0x3A00, true, "\x1b[1;2A", "\x1b[a", "\x1b[1;2A"},
      {"SHIFT+down", 0x3D00, true, "\x1b[1;2B", "\x1b[b", "\x1b[1;2B"},
      {"SHIFT+left", 0x3B00, true, "\x1b[1;2D", "\x1b[d", "\x1b[1;2D"},
      {"SHIFT+right", 0x3C00, true, "\x1b[1;2C", "\x1b[c", "\x1b[1;2C"},
      {"INS", 0x3800, false, "\x1b[2~", "\x1b[2~", "\x1b[2~"},
      {"SHIFT+INS", 0x3800, true, "\x1b[2;2~", "\x1b[2$", "\x1b[2;2~"},
      {"DEL", 0x3900, false, "\x1b[3~", "\x1b[3~", "\x1b[3~"},
      {"HOME/CLR", 0x3E00, false, "\x1bOH", "\x1b[7~", "\x1b[1~"},
      {"HELP", 0x3F00, false, "\x1bOF", "\x1b[8~", "\x1b[4~"},
      {"STOP", 0x6000, false, "\x1b[24~", "\x1b[24~", "\x1b[24~"},
      {"SHIFT+TAB", 0x0F09, true, "\x1b[Z", "\x1b[Z", "\x1b[Z"},
      {"CTRL+A", 0x1D01, false, "\x01", "\x01", "\x01"},
      {"CTRL+F", 0x2006, false, "\x06", "\x06", "\x06"},
      {"CTRL+S", 0x1E13, false, "\x13", "\x13", "\x13"},
      {"CTRL+D", 0x1F04, false, "\x04", "\x04", "\x04"},
      {"CTRL+G", 0x2107, false, "\x07", "\x07", "\x07"},
      {"CTRL+E", 0x1205, false, "\x05", "\x05", "\x05"},
      {"CTRL+X", 0x2A18, false, "\x18", "\x18", "\x18"},
      {"CTRL+Y", 0x1519, false, "\x19", "\x19", "\x19"},
      {"CTRL+N", 0x2E0E, false, "\x0e", "\x0e", "\x0e"},
      {"CTRL+J", 0x230A, false, "\n", "\n", "\n"},
      {"CTRL+H", 0x2208, false, "\x08", "\x08", "\x08"},
      // CTRL+M sends RETURN's byte; only the keyboard protocols tell it apart.
      {"CTRL+M", 0x2F0D, false, "\x1b[27;5;109~", "", "\x1b[109;5u"},
      // CTRL+[ sends ESC's byte, likewise.
      {"CTRL+[", 0x1B1B, false, "\x1b[27;5;91~", "", "\x1b[91;5u"},
  };
  for (const Case& c : cases) {
    for (const char* bytes : {c.xterm, c.rxvt, c.tmux}) {
      if (*bytes == 0) continue;
      EXPECT_EQ(Decode(bytes), std::vector<TypedKey>{WordKey(c.word, c.shift)}) << c.key;
    }
  }
}

// Other terminals' forms of the same keys, and the remaining control bytes
// and keypad keys.
TEST(TerminalKeys, OtherFormsOfKeys) {
  struct Case {
    std::string_view bytes;
    TypedKey key;
  };
  const Case cases[] = {
      {"\x1b[[A", WordKey(0x6200)},          // the Linux console's F1
      {"\x1b[[E", WordKey(0x6600)},          // and F5
      {"\x1bO2P", WordKey(0x6200, true)},    // an old xterm's SHIFT+F1
      {"\x1b[A", WordKey(0x3A00)},           // cursor keys in normal mode
      {"\x1b[H", WordKey(0x3E00)},
      {"\x1b[F", WordKey(0x3F00)},
      {"\x1b[1;5C", WordKey(0x3C00)},        // CTRL with an arrow: the arrow
      {"\x1bOc", WordKey(0x3C00)},           // the same from rxvt
      {"\x1b[27u", WordKey(0x001B)},         // the CSI u keyboard protocol
      {"\x1b[97;2u", WordKey(0x1D41, true)},
      {"\x1b[97;5:1u", WordKey(0x1D01)},     // with an event type
      {"\x1b[13u", WordKey(0x1C0D)},
      {"\x1b[27;2;9~", WordKey(0x0F09, true)},
      {std::string_view("\0", 1), WordKey(0x1A00)},  // CTRL+@
      {"\x1c", WordKey(0x0D1C)},             // CTRL+backslash
      {"\x1d", WordKey(0x281D)},             // CTRL+]
      {"\x1f", WordKey(0x331F)},             // CTRL+_
      {"\x1bOm", WordKey(0x402D)},           // the keypad's - / * + . in application mode
      {"\x1bOo", WordKey(0x412F)},
      {"\x1bOj", WordKey(0x452A)},
      {"\x1bOk", WordKey(0x492B)},
      {"\x1bOn", WordKey(0x502E)},
  };
  for (const Case& c : cases) EXPECT_EQ(Decode(c.bytes), std::vector<TypedKey>{c.key}) << c.bytes.substr(1);
}

TEST(TerminalKeys, EscapeWaitsForWhatMayFollowIt) {
  struct Case {
    const char* bytes;
    size_t usedBeforeTimeout;  // what a call without the timeout takes
  };
  const Case cases[] = {
      {"\x1b", 0}, {"\x1b[", 0}, {"\x1bO", 0}, {"\x1b[1;2", 0}, {"a\x1b", 1}, {"\x1b[A\x1b", 3},
      {"\xe3\x81", 0},  // the first two bytes of a three-byte character
  };
  for (const Case& c : cases) {
    std::vector<TypedKey> keys;
    EXPECT_EQ(DecodeTerminalKeys(c.bytes, false, {}, keys), c.usedBeforeTimeout) << c.bytes;
  }
  // Once the timeout has passed, a lone ESC is the ESC key.
  EXPECT_EQ(Decode("\x1b"), std::vector<TypedKey>{WordKey(0x001B)});
  EXPECT_EQ(Decode("a\x1b"), (std::vector<TypedKey>{WordKey(0x1D61), WordKey(0x001B)}));
  // ESC then a key at once (ALT with a key): ESC, then the key.
  EXPECT_EQ(Decode("\x1bq", false), (std::vector<TypedKey>{WordKey(0x001B), WordKey(0x1071)}));
  EXPECT_EQ(Decode("\x1b\x1bOA", false), (std::vector<TypedKey>{WordKey(0x001B), WordKey(0x3A00)}));
  // ESC [ typed quickly, then nothing: ESC and [.
  EXPECT_EQ(Decode("\x1b["), (std::vector<TypedKey>{WordKey(0x001B), WordKey(0x1B5B)}));
  // An unfinished sequence that times out types nothing.
  EXPECT_EQ(Decode("\x1b[1;2"), std::vector<TypedKey>{});
}

TEST(TerminalKeys, StreamOfKeysInOrder) {
  std::vector<TypedKey> keys = Decode("y\x1b[1;2D\x1bOq\r", false);
  EXPECT_EQ(keys, (std::vector<TypedKey>{WordKey(0x1579), WordKey(0x3B00, true), WordKey(0x4A31), WordKey(0x1C0D)}));
}

TEST(TerminalKeys, SequencesOfOtherKeysTypeNothing) {
  for (const char* bytes : {"\x1b[23~", "\x1b[99~", "\x1b[M", "\x1b[?1;2c", "\x1bOZ",
                            "\x1b[1234567890123456789012345678901234567890~"}) {
    EXPECT_EQ(Decode(bytes), std::vector<TypedKey>{}) << bytes + 1;
  }
}

// The terminal's answers to kxcv's queries, when they come after their
// time: no keys. ESC P and ESC ] that begin no such answer are keys.
TEST(TerminalKeys, LateAnswersTypeNothing) {
  auto keys = [](std::initializer_list<const char*> parts) {
    std::vector<TypedKey> all;
    for (const char* part : parts) {
      std::vector<TypedKey> k = Decode(part);
      all.insert(all.end(), k.begin(), k.end());
    }
    return all;
  };
  struct Case {
    const char* bytes;
    std::vector<TypedKey> keys;
  };
  const Case cases[] = {
      {"\x1bP1+r636F6C6F7273=323536\x1b\\", {}},
      {"\x1bP0+r636F6C6F7273\x1b\\y", keys({"y"})},
      {"\x1b]4;255;rgb:eeee/eeee/eeee\x07", {}},
      {"\x1b]4;255;rgb:eeee/eeee/eeee\x1b\\\x1b[A", keys({"\x1b[A"})},
      {"\x1b]11;rgb:0000/0000/0000\x07q", keys({"q"})},
      {"\x1bP", keys({"\x1b", "P"})},
      {"\x1bPq", keys({"\x1b", "P", "q"})},
      {"\x1b]x", keys({"\x1b", "]", "x"})},
      {"\x1b]4", keys({"\x1b", "]", "4"})},
      {"\x1bP1+r6366", {}},  // cut short and overdue
  };
  for (const Case& c : cases) EXPECT_EQ(Decode(c.bytes), c.keys) << c.bytes + 1;
  // Not yet overdue: the rest is waited for, and then types nothing.
  std::vector<TypedKey> typed;
  const std::string answer = "\x1bP1+r636F6C6F7273=323536\x1b\\";
  for (size_t cut : {size_t{2}, size_t{4}, size_t{9}, answer.size() - 1}) {
    EXPECT_EQ(DecodeTerminalKeys(answer.substr(0, cut), false, {}, typed), 0u) << cut;
    EXPECT_EQ(DecodeTerminalKeys(answer, false, {}, typed), answer.size()) << cut;
  }
  EXPECT_TRUE(typed.empty());
}

TEST(TerminalKeys, EraseCharacterIsBs) {
  EXPECT_EQ(Decode("\x08", true, 0x08), std::vector<TypedKey>{WordKey(0x0E08)});
  EXPECT_EQ(Decode("\x7f", true, 0x08), std::vector<TypedKey>{WordKey(0x0E08)});
  EXPECT_EQ(Decode("\x08", true, 0x7F), std::vector<TypedKey>{WordKey(0x2208)});  // CTRL+H
}

TEST(TerminalKeys, TextAsKanaKeysFrontEndTextOrBell) {
  TypedKey text;
  text.consoleText = "\x8a\xbf";  // 漢
  const TypedKey bell = BellKey();
  struct Case {
    const char* utf8;
    std::vector<TypedKey> keys;
  };
  const Case cases[] = {
      {"\xef\xbd\xb1", {WordKey(0x03B1)}},        // ｱ on the 3 key
      {"\xef\xbd\xa7", {WordKey(0x03A7, true)}},  // ｧ: SHIFT with the 3 key
      {"\xef\xbe\x9e", {WordKey(0x1ADE)}},        // ﾞ on the @ key
      {"\xef\xbd\xb0", {WordKey(0x0DB0)}},        // ｰ on the yen key
      {"\xe6\xbc\xa2", {text}},
      {"\xe2\x82\xac", {bell}},  // the euro sign has no Shift-JIS form
      {"\xff", {bell}},          // not UTF-8
      {"!", {WordKey(0x0121, true)}},
      {"_", {WordKey(0x335F, true)}},
      {"\x1b[12354u", {[] { TypedKey k; k.consoleText = "\x82\xa0"; return k; }()}},  // あ by its code
  };
  for (const Case& c : cases) EXPECT_EQ(Decode(c.utf8), c.keys) << c.utf8;
}

}  // namespace
}  // namespace host
