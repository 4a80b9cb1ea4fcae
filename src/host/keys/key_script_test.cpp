#include "host/keys/key_script.h"

#include <gtest/gtest.h>

namespace host {
namespace {

KeyScript Parse(std::string_view script, std::string& error) {
  KeyScript out;
  error = ParseKeyScript(script, out);
  return out;
}

// What the script types, key by key: key words, and a text's characters as
// the words of their keys or "front end" text in Shift-JIS.
struct Typed {
  std::vector<uint16_t> words;
  std::string frontEnd;
};

Typed TypedBy(const KeyScript& s) {
  Typed out;
  for (const ScriptStep& step : s.steps) {
    if (step.kind == StepKind::Key) out.words.push_back(step.word);
    if (step.kind != StepKind::Text) continue;
    std::string_view text = s.Text(step);
    for (size_t i = 0; i < text.size();) {
      size_t length = Utf8CharLength(text.substr(i));
      std::optional<TypedKey> key = TypeCharacter(text.substr(i, length));
      EXPECT_TRUE(key);
      if (key) out.words.insert(out.words.end(), key->words.begin(), key->words.end());
      if (key) out.frontEnd += key->consoleText;
      i += length;
    }
  }
  return out;
}

TEST(KeyScript, GoodScripts) {
  struct Case {
    const char* script;
    std::vector<uint16_t> words;
    std::string frontEnd = "";
  };
  const Case cases[] = {
      {"", {}},
      {"  \n\t ", {}},
      {"y Q 1 .", {0x1579, 0x1051, 0x0131, 0x312E}},
      {"ESC RETURN SPACE TAB BS", {0x001B, 0x1C0D, 0x3420, 0x0F09, 0x0E08}},
      {"UP DOWN LEFT RIGHT", {0x3A00, 0x3D00, 0x3B00, 0x3C00}},
      {"ROLLUP ROLLDOWN INS DEL HOME HELP STOP", {0x3600, 0x3700, 0x3800, 0x3900, 0x3E00, 0x3F00, 0x6000}},
      {"F1 F3 F10 KP0 KP1 KP9", {0x6200, 0x6400, 0x6B00, 0x4E30, 0x4A31, 0x4439}},
      {"x X m M f F e E c C k K n N", {0x2A78, 0x2A58, 0x2F6D, 0x2F4D, 0x2066, 0x2046, 0x1265, 0x1245,
                                        0x2B63, 0x2B43, 0x246B, 0x244B, 0x2E6E, 0x2E4E}},
      {"CTRL+A CTRL+f CTRL+s CTRL+D CTRL+G CTRL+E CTRL+X CTRL+Y CTRL+N CTRL+J CTRL+H CTRL+M CTRL+[",
       {0x1D01, 0x2006, 0x1E13, 0x1F04, 0x2107, 0x1205, 0x2A18, 0x1519, 0x2E0E, 0x230A, 0x2208, 0x2F0D,
        0x1B1B}},
      {"SHIFT+a SHIFT+1 SHIFT+LEFT SHIFT+UP", {0x1D41, 0x0121, 0x3B00, 0x3A00}},
      {"0x1C0D 0x15dd 0x0 0xFFFF", {0x1C0D, 0x15DD, 0x0000, 0xFFFF}},
      {"\"ab 1\"", {0x1D61, 0x2D62, 0x3420, 0x0131}},
      {"\"\\\"\\\\\"", {0x0222, 0x0D5C}},
      // ｶﾅ on the kana keyboard, 漢字 from the input front end.
      {"\"\xEF\xBD\xB6\xEF\xBE\x85\xE6\xBC\xA2\xE5\xAD\x97\"", {0x14B6, 0x16C5}, "\x8A\xBF\x8E\x9A"},
      {"\"\xEF\xBE\x9D\"", {0x15DD}},  // ﾝ: the Y key in kana mode
      {"\"\xE3\x81\x82\xEF\xBD\xB1\"", {0x03B1}, "\x82\xA0"},  // あ, ｱ
      {"\"\"", {}},
      {"0 x", {0x0A30, 0x2A78}},
  };
  for (const Case& c : cases) {
    std::string error;
    KeyScript s = Parse(c.script, error);
    EXPECT_EQ(error, "") << c.script;
    Typed typed = TypedBy(s);
    EXPECT_EQ(typed.words, c.words) << c.script;
    EXPECT_EQ(typed.frontEnd, c.frontEnd) << c.script;
  }
}

TEST(KeyScript, ShiftHeldForShiftTokensAndShiftedCharacters) {
  std::string error;
  KeyScript s = Parse("SHIFT+LEFT LEFT \"A\" \"a\"", error);
  ASSERT_EQ(error, "");
  ASSERT_EQ(s.steps.size(), 4u);
  EXPECT_TRUE(s.steps[0].shift);
  EXPECT_FALSE(s.steps[1].shift);
  std::optional<TypedKey> key = TypeCharacter(s.Text(s.steps[2]));
  ASSERT_TRUE(key);
  EXPECT_TRUE(key->shift);
  key = TypeCharacter(s.Text(s.steps[3]));
  ASSERT_TRUE(key);
  EXPECT_FALSE(key->shift);
}

TEST(KeyScript, Snapshots) {
  std::string error;
  KeyScript s = Parse("@text:a.txt @attrs:dir/b.txt @png:/tmp/c.png", error);
  ASSERT_EQ(error, "");
  ASSERT_EQ(s.steps.size(), 3u);
  EXPECT_EQ(s.steps[0].kind, StepKind::Snapshot);
  EXPECT_EQ(s.steps[0].snapshot, SnapshotKind::Text);
  EXPECT_EQ(s.Text(s.steps[0]), "a.txt");
  EXPECT_EQ(s.steps[1].snapshot, SnapshotKind::Attrs);
  EXPECT_EQ(s.Text(s.steps[1]), "dir/b.txt");
  EXPECT_EQ(s.steps[2].snapshot, SnapshotKind::Png);
  EXPECT_EQ(s.Text(s.steps[2]), "/tmp/c.png");
  EXPECT_EQ(Parse("@", error).steps.size(), 1u);  // the @ key itself
}

TEST(KeyScript, ScriptsAppend) {
  KeyScript s;
  ASSERT_EQ(ParseKeyScript("\"ab\" @text:x", s), "");
  ASSERT_EQ(ParseKeyScript("@png:y \"c\"", s), "");
  ASSERT_EQ(s.steps.size(), 4u);
  EXPECT_EQ(s.Text(s.steps[0]), "ab");
  EXPECT_EQ(s.Text(s.steps[1]), "x");
  EXPECT_EQ(s.Text(s.steps[2]), "y");
  EXPECT_EQ(s.Text(s.steps[3]), "c");
}

// Each fault is one line that quotes the token and names what is wrong.
TEST(KeyScript, MalformedScriptsNameTheFault) {
  struct Case {
    std::string script;
    std::string error;
  };
  const Case cases[] = {
      {"esc", "bad key script token 'esc': not a key"},  // names are in capitals
      {"F11", "'F11': not a key"},
      {"KP10", "'KP10': not a key"},
      {"RETURNX", "'RETURNX': not a key"},
      {"ab", "'ab': not a key"},
      {"\xE3\x81\x82", "'\xE3\x81\x82': not a key"},  // not ASCII outside a text
      {"0x", "'0x': a key word is 0x and one to four hex digits"},
      {"0x12345", "'0x12345': a key word"},
      {"0xG1", "'0xG1': a key word"},
      {"SHIFT+", "'SHIFT+': not a key"},
      {"SHIFT+FOO", "'SHIFT+FOO': SHIFT+ takes a key name or a printable character"},
      {"CTRL+1", "'CTRL+1': CTRL+ takes a letter"},
      {"CTRL+ESC", "'CTRL+ESC': CTRL+ takes a letter"},
      {"CTRL+", "'CTRL+': not a key"},
      {"@text:", "'@text:': the snapshot needs a file name"},
      {"@png:", "'@png:': the snapshot needs a file name"},
      {"@jpg:x", "'@jpg:x': unknown snapshot"},
      {"\"open", "'\"open': a text needs its closing \""},
      {"y \"", "'\"': a text needs its closing \""},
      {"\"a\"b", "'\"a\"b': a blank must follow the closing \""},
      {"\"\\q\"", "'\"\\q\"': \\q is not an escape (inside a text only \\\" and \\\\ escape)"},
      {"\"\\n\"", "\\n is not an escape"},
      {"\"\xE2\x82\xAC\"", "'\"\xE2\x82\xAC\"': the text has \xE2\x82\xAC, which has no Shift-JIS form"},
      {"\"a\nb\"", "'\"a\\nb\"': the text has the control character \\n"},
      {"\"\x1b[2J\"", "'\"\\x1b[2J\"': the text has the control character \\x1b"},
      {"\"\xff\"", "'\"\\xff\"': the text has the byte \\xff, which is not UTF-8"},
      {"\x1b[31mred", "'\\x1b[31mred': not a key"},
      {std::string("a\0b", 3), "'a\\x00b': not a key"},
      {"@text:a\x07", "'@text:a\\x07': the file name has a control character"},
  };
  for (const Case& c : cases) {
    std::string error;
    Parse(c.script, error);
    EXPECT_NE(error.find(c.error), std::string::npos) << Printable(c.script) << "\n" << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    EXPECT_EQ(error.find('\x1b'), std::string::npos) << Printable(error);
  }
}

TEST(KeyScript, ErrorNamesTheTokenCutWhenLong) {
  std::string error;
  Parse("y ESC Fx RETURN", error);
  EXPECT_NE(error.find("'Fx'"), std::string::npos) << error;
  Parse(std::string(100000, 'z'), error);
  EXPECT_NE(error.find("'" + std::string(60, 'z') + "...'"), std::string::npos) << error;
  EXPECT_LT(error.size(), 200u);
}

TEST(KeyScript, PrintableEscapesControlsAndBadBytes) {
  EXPECT_EQ(Printable("a\n\r\t\x1b\x7f\x80\xE3\x81\x82"), "a\\n\\r\\t\\x1b\\x7f\\x80\xE3\x81\x82");
  EXPECT_EQ(Printable("abcdef", 3), "abc...");
  EXPECT_EQ(Printable("abc", 3), "abc");
}

// A script's memory: a step per key token, of fixed size, and each text's
// bytes once.
TEST(KeyScript, MemoryIsASmallMultipleOfTheScript) {
  static_assert(sizeof(ScriptStep) <= 12);
  std::string error;
  std::string text = "\"" + std::string(1 << 20, 'a') + "\"";
  KeyScript s = Parse(text, error);
  ASSERT_EQ(error, "");
  EXPECT_EQ(s.steps.size(), 1u);
  EXPECT_EQ(s.texts.size(), 1u << 20);
}

}  // namespace
}  // namespace host
