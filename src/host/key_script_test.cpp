#include "host/key_script.h"

#include <gtest/gtest.h>

namespace host {
namespace {

std::vector<uint16_t> Words(const ParsedScript& s) {
  std::vector<uint16_t> out;
  for (const ScriptStep& step : s.steps) out.insert(out.end(), step.words.begin(), step.words.end());
  return out;
}

TEST(KeyScript, GoodScripts) {
  struct Case {
    const char* script;
    std::vector<uint16_t> words;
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
      {"SHIFT+a SHIFT+1 SHIFT+LEFT", {0x1D41, 0x0121, 0x3B00}},
      {"0x1C0D 0x15dd 0x0 0xFFFF", {0x1C0D, 0x15DD, 0x0000, 0xFFFF}},
      {"\"ab 1\"", {0x1D61, 0x2D62, 0x3420, 0x0131}},
      {"\"\\\"\\\\\"", {0x0222, 0x0D5C}},
      {"\"\xE3\x81\x82\xEF\xBD\xB1\"", {0x0082, 0x00A0, 0x00B1}},  // あ, ｱ
      {"0 x", {0x0A30, 0x2A78}},
  };
  for (const Case& c : cases) {
    ParsedScript s = ParseKeyScript(c.script);
    EXPECT_EQ(s.error, "") << c.script;
    EXPECT_EQ(Words(s), c.words) << c.script;
  }
}

TEST(KeyScript, StepsKeepDoubleByteCharactersTogether) {
  ParsedScript s = ParseKeyScript("\"a\xE3\x81\x82\" SHIFT+RIGHT @text:out.txt");
  ASSERT_EQ(s.error, "");
  ASSERT_EQ(s.steps.size(), 4u);
  EXPECT_EQ(s.steps[0].words.size(), 1u);
  EXPECT_EQ(s.steps[1].words, (std::vector<uint16_t>{0x0082, 0x00A0}));
  EXPECT_TRUE(s.steps[2].shift);
  EXPECT_FALSE(s.steps[1].shift);
  EXPECT_TRUE(s.steps[3].snapshot);
}

TEST(KeyScript, Snapshots) {
  ParsedScript s = ParseKeyScript("@text:a.txt @attrs:dir/b.txt @png:/tmp/c.png");
  ASSERT_EQ(s.error, "");
  ASSERT_EQ(s.steps.size(), 3u);
  EXPECT_EQ(s.steps[0].kind, SnapshotKind::Text);
  EXPECT_EQ(s.steps[0].path, "a.txt");
  EXPECT_EQ(s.steps[1].kind, SnapshotKind::Attrs);
  EXPECT_EQ(s.steps[1].path, "dir/b.txt");
  EXPECT_EQ(s.steps[2].kind, SnapshotKind::Png);
  EXPECT_EQ(s.steps[2].path, "/tmp/c.png");
  EXPECT_EQ(ParseKeyScript("@").steps.size(), 1u);  // the @ key itself
}

TEST(KeyScript, MalformedScripts) {
  const char* cases[] = {
      "esc",             // names are in capitals
      "F11",
      "KP10",
      "RETURNX",
      "ab",
      "\xE3\x81\x82",    // not ASCII outside a text
      "0x",
      "0x12345",
      "0xG1",
      "SHIFT+",
      "SHIFT+FOO",
      "CTRL+1",
      "CTRL+ESC",
      "CTRL+",
      "@text:",
      "@png:",
      "@jpg:x",
      "\"open",
      "\"a\"b",
      "\"\\n\"",
      "\"\xE2\x82\xAC\"",  // the euro sign has no Shift-JIS code
      "y \"",
  };
  for (const char* script : cases) {
    ParsedScript s = ParseKeyScript(script);
    EXPECT_NE(s.error, "") << script;
  }
}

TEST(KeyScript, ErrorNamesTheToken) {
  ParsedScript s = ParseKeyScript("y ESC Fx RETURN");
  EXPECT_NE(s.error.find("'Fx'"), std::string::npos) << s.error;
}

}  // namespace
}  // namespace host
