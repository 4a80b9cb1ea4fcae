// kxcv headless with key scripts: conversions started from the menu, the
// Quit question after them, failures, the sequence editor's effect on the
// written CSV, and the program's exit code on every way out.
#include <gtest/gtest.h>

#include "support/address_files.h"
#include "support/headless_run.h"
#include "support/kxcv_run.h"
#include "support/temp_dir.h"

namespace {

int MarkColour(const TempDir& dir) {
  return std::stoi(DumpValue(RunKxcv({dir.path(), {"--dump-startup"}, {}, ""}).out, "MarkColor"));
}

TEST(InteractiveConversion, TheRoadOfOneConversionBothWays) {
  for (std::vector<std::string> look : {std::vector<std::string>{"/G"}, std::vector<std::string>{}}) {
    std::string lookName = look.empty() ? "graphic" : "text";
    TempDir dir;
    std::vector<Entry> entries = SampleEntries(5);
    std::string data = DataFile(entries);
    dir.Write("KXmadd.DAT", data);
    // eXec is highlighted: RETURN asks, yes converts, and the Quit
    // question follows at once.
    KxcvResult r =
        RunHeadless(dir, "@text:start.txt RETURN @text:ask.txt @attrs:ask.a y @text:quit.txt y", look);
    ASSERT_EQ(r.exitCode, 255) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(dir.Read("KXmadd.K3"), CsvFile(entries));
    ScreenText ask = TextShot(dir, "ask.txt");
    EXPECT_EQ(ask.At(29, 11, 23), "Execute Mode << VUve >>") << lookName;
    EXPECT_EQ(ask.At(29, 13, 18), "ＫＸCVを実行します") << lookName;
    EXPECT_EQ(ask.At(31, 15, 10), "Yes or No?") << lookName;
    ScreenAttrs askAttrs = AttrsShot(dir, "ask.a");
    EXPECT_EQ(askAttrs.At(29, 13), CellAttr(7)) << lookName;  // GUIDE_MES
    EXPECT_EQ(askAttrs.At(31, 15), CellAttr(6)) << lookName;  // WIN_TITLE
    ScreenText quit = TextShot(dir, "quit.txt");
    EXPECT_EQ(quit.At(30, 11, 20), "Quit Mode << VUve >>") << lookName;
    EXPECT_EQ(quit.At(30, 13, 18), "ＫＸCVを終わります") << lookName;
    // The preview shows an entry converted (the box covers the rest of
    // the row from column 27); it was empty before.
    EXPECT_EQ(TextShot(dir, "start.txt").At(23, 14, 10), std::string(10, ' '));
    EXPECT_EQ(quit.At(23, 14, 4), "山田") << lookName;

    // And back: the CSV becomes address data again; the old file is kept.
    look.push_back("/M0");
    r = RunHeadless(dir, "RETURN y y", look);
    ASSERT_EQ(r.exitCode, 255) << r.err;
    EXPECT_EQ(dir.Read("KXmadd.DAT"), data);
    EXPECT_EQ(dir.Read("KXmadd.bak"), data);
    EXPECT_FALSE(dir.Exists("KXmadd.$$$"));
  }
}

TEST(InteractiveConversion, NoToTheQuitQuestionReturnsToTheMenuOnQuit) {
  TempDir dir;
  dir.Write("KXmadd.DAT", DataFile(SampleEntries(2)));
  int mark = MarkColour(dir);
  KxcvResult r = RunHeadless(dir, "RETURN y n @text:t.txt @attrs:a.txt Q", {"/G"});
  ASSERT_EQ(r.exitCode, 255) << r.err;
  ScreenText t = TextShot(dir, "t.txt");
  ScreenAttrs a = AttrsShot(dir, "a.txt");
  EXPECT_EQ(dir.Read("t.txt").find("Quit Mode"), std::string::npos);  // the box is gone
  // The preview holds the last entry converted.
  EXPECT_EQ(t.At(23, 14, 6), "山田1 ");
  EXPECT_EQ(t.At(33, 2, 1), "╭");  // Quit highlighted
  EXPECT_EQ(a.At(33, 2), CellAttr(mark));
  for (int col = 34; col <= 40; ++col) EXPECT_EQ(a.At(col, 3), CellAttr(2, true)) << col;
  EXPECT_EQ(t.At(42, 2, 1), "┌");  // eXec plain again
  EXPECT_NE(a.At(44, 3), CellAttr(2, true));
}

TEST(InteractiveConversion, FailedConversionEndsTheProgramAndKeepsTheOldOutput) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string input, inputName, outputName, message;
  } cases[] = {
      {"empty address data", {}, "", "KXmadd.DAT", "KXmadd.K3", "入力側にデータがありません"},
      {"not CSV", {"/M0"}, "bad\r\n", "KXmadd.K3", "KXmadd.DAT", "ＣＳＶ形式ではありません"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    dir.Write(c.inputName, c.input);
    dir.Write(c.outputName, "old\r\n");
    // One key closes the error box; the program then ends by itself.
    KxcvResult r = RunHeadless(dir, "RETURN y @text:e.txt @attrs:a.txt RETURN", c.args);
    ASSERT_EQ(r.exitCode, 255) << c.name << r.err;
    EXPECT_EQ(dir.Read(c.outputName), "old\r\n") << c.name;
    EXPECT_FALSE(dir.Exists("KXmadd.$$$")) << c.name;
    ScreenText e = TextShot(dir, "e.txt");
    int left = 38 - static_cast<int>(c.message == "入力側にデータがありません" ? 26 : 24) / 2;
    EXPECT_EQ(e.At(left + 2, 11, 21), "Error mode << VUve >>") << c.name;
    EXPECT_EQ(e.At(left + 2, 13, 26).substr(0, c.message.size()), c.message) << c.name;
    EXPECT_EQ(e.At(left + 4, 15, 12), "Hit any key.") << c.name;
    EXPECT_EQ(AttrsShot(dir, "a.txt").At(left + 2, 13), CellAttr(2)) << c.name;  // ERROR_MES
  }
}

// An address data file that ends inside an entry fails the run without a
// box, as before; once the screen is gone the user reads where it ends,
// and the Quit question never comes.
TEST(InteractiveConversion, ACutDataFileIsNamedAfterTheScreen) {
  TempDir dir;
  std::string data = DataFile(SampleEntries(3));
  size_t secondEntry = data.find(";---", 1);
  dir.Write("KXmadd.DAT", data.substr(0, data.find("\r\n", secondEntry + 200)));
  dir.Write("KXmadd.K3", "old\r\n");
  KxcvResult r = RunHeadless(dir, "RETURN y @text:q.txt y");
  EXPECT_EQ(r.exitCode, 255) << r.err;
  EXPECT_EQ(r.err, "kxcv: A:\\KXmadd.DAT: line 9: the file ends inside an entry; nothing was written\n");
  EXPECT_FALSE(dir.Exists("q.txt"));
  EXPECT_EQ(dir.Read("KXmadd.K3"), "old\r\n");
  EXPECT_FALSE(dir.Exists("KXmadd.$$$"));
}

// The preview is drawn only when the screen is presented during a run; a
// box shown in the middle of it stands over the last entry taken, as if
// the preview had followed every entry.
TEST(InteractiveConversion, AnErrorBoxInARunStandsOverTheLastEntryTaken) {
  TempDir dir;
  std::vector<Entry> entries = SampleEntries(3);
  dir.Write("KXmadd.K3", CsvFile(entries) + "bad\r\n");
  KxcvResult r = RunHeadless(dir, "RETURN y @text:e.txt RETURN", {"/M0"});
  ASSERT_EQ(r.exitCode, 255) << r.err;
  ScreenText e = TextShot(dir, "e.txt");
  EXPECT_NE(e.At(1, 13, 80).find("ＣＳＶ形式ではありません"), std::string::npos);
  for (int field : {3, 5}) {  // Tel1 and Addr, below the box
    std::string text = SjisToUtf8(entries[2][static_cast<size_t>(field)]);
    EXPECT_EQ(e.At(23, 12 + 2 * field, 57).substr(0, text.size()), text) << field;
  }
}

TEST(InteractiveConversion, MissingInputOpensTheFileDialog) {
  TempDir dir;
  // At start the dialog is open (File highlighted); ESC leaves it and eXec
  // is highlighted; eXec without an input shows the error and opens the
  // dialog again.
  KxcvResult r = RunHeadless(
      dir, "@text:d1.txt ESC @text:m.txt RETURN y @text:e.txt RETURN @text:d2.txt ESC Q", {"/G"});
  ASSERT_EQ(r.exitCode, 255) << r.err;
  EXPECT_EQ(TextShot(dir, "d1.txt").At(60, 2, 1), "╭");
  EXPECT_EQ(TextShot(dir, "m.txt").At(42, 2, 1), "╭");
  EXPECT_EQ(TextShot(dir, "m.txt").At(60, 2, 1), "┌");
  ScreenText e = TextShot(dir, "e.txt");
  EXPECT_EQ(e.At(28, 11, 10), "Error mode");
  EXPECT_EQ(e.At(28, 13, 24), "ファイルが見つかりません");
  ScreenText d2 = TextShot(dir, "d2.txt");
  EXPECT_EQ(d2.At(60, 2, 1), "╭");
  EXPECT_EQ(d2.At(42, 2, 1), "┌");
  EXPECT_FALSE(dir.Exists("KXmadd.K3"));
}

TEST(InteractiveConversion, EveryWayOutIsExit255) {
  const char* scripts[] = {
      "Q", "q", "ESC y", "ESC Y", "SPACE RETURN", "LEFT RETURN y", "RETURN y y",
      "RETURN y ESC SPACE y",  // the Quit question declined, then Quit again
      "F ESC ESC RETURN",       // the dialog left, then ESC and RETURN on Quit
  };
  for (const char* script : scripts) {
    TempDir dir;
    dir.Write("KXmadd.DAT", DataFile(SampleEntries(1)));
    KxcvResult r = RunHeadless(dir, script);
    EXPECT_EQ(r.exitCode, 255) << script << r.err;
    EXPECT_EQ(r.err, "") << script;
  }
}

TEST(InteractiveConversion, TheEditedSequenceShapesTheWrittenCsv) {
  std::vector<Entry> entries = SampleEntries(4, 7);
  auto mapped = [&](std::vector<int> fields) {
    std::vector<Entry> out;
    for (const Entry& e : entries) {
      Entry m;
      for (int f : fields) m.push_back(f ? e[static_cast<size_t>(f - 1)] : "");
      out.push_back(m);
    }
    return CsvFile(out);
  };
  struct Case {
    const char* keys;
    std::string csv;
  } cases[] = {
      {"E RETURN", mapped({1, 2, 3, 4, 5, 6, 7})},
      {"E LEFT DOWN RIGHT RETURN", mapped({0, 3, 3, 4, 5, 6, 7})},
      {"E LEFT DOWN RIGHT ESC", mapped({1, 2, 3, 4, 5, 6, 7})},
      {"E LEFT DOWN RIGHT SPACE", mapped({1, 2, 3, 4, 5, 6, 7})},
      {"E UP RIGHT RETURN", mapped({1, 2, 3, 4, 5, 6})},  // a Null last column is not written
      {"E UP LEFT RETURN", mapped({1, 2, 3, 4, 5, 6, 6})},
      {"E UP UP RIGHT RIGHT RETURN", mapped({1, 2, 3, 4, 5, 0, 7})},
      {"E DOWN DOWN DOWN DOWN DOWN DOWN DOWN RIGHT F1 a RETURN", mapped({2, 2, 3, 4, 5, 6, 7})},
  };
  for (const Case& c : cases) {
    TempDir dir;
    dir.Write("KXmadd.DAT", DataFile(entries));
    // After the editor eXec is highlighted.
    KxcvResult r = RunHeadless(dir, std::string(c.keys) + " RETURN y y");
    ASSERT_EQ(r.exitCode, 255) << c.keys << r.err;
    EXPECT_EQ(dir.Read("KXmadd.K3"), c.csv) << c.keys;
  }
}

TEST(InteractiveConversion, TheSequenceEditorOnTheScreen) {
  TempDir dir;
  std::vector<Entry> entries = SampleEntries(2);
  dir.Write("KXmadd.DAT", DataFile(entries));
  KxcvResult r = RunHeadless(dir, "E LEFT @text:edit.txt @attrs:edit.a RETURN @text:after.txt Q", {"/G"});
  ASSERT_EQ(r.exitCode, 255) << r.err;
  ScreenText edit = TextShot(dir, "edit.txt");
  EXPECT_EQ(edit.At(14, 12, 4), "Null");
  // While editing, the preview is the one loaded at the start.
  EXPECT_EQ(edit.At(23, 12, 6), SjisToUtf8(entries[0][0]) + " ");
  ScreenAttrs a = AttrsShot(dir, "edit.a");
  int mark = MarkColour(dir);
  for (int col = 71; col <= 76; ++col) EXPECT_EQ(a.At(col, 10), CellAttr(mark)) << col;  // Null marked
  EXPECT_EQ(a.At(2, 12), CellAttr(mark, true));  // the first position marked
  ScreenText after = TextShot(dir, "after.txt");
  EXPECT_EQ(after.At(14, 12, 4), "Null");
  EXPECT_EQ(after.At(23, 12, 20), std::string(20, ' '));  // a Null column shows nothing
  // The first field of the entry is now the second column's.
  std::string name = SjisToUtf8(entries[0][1]);
  EXPECT_EQ(after.At(23, 14, 57).substr(0, name.size()), name);
}

TEST(InteractiveConversion, WarningBoxWhenTheOutputExists) {
  TempDir dir;
  dir.Write("KXmadd.DAT", DataFile(SampleEntries(1)));
  dir.Write("KXmadd.K3", "old\r\n");
  KxcvResult r = RunHeadless(dir, "F RETURN RETURN @text:w.txt @attrs:w.a n Q", {"/G"});
  ASSERT_EQ(r.exitCode, 255) << r.err;
  std::string w = dir.Read("w.txt");
  EXPECT_NE(w.find("Warning << VUve >>"), std::string::npos) << w;
  EXPECT_NE(w.find("Yes or No?"), std::string::npos) << w;
  // The text in WARNING_MES (green), the title in WIN_TITLE (yellow), the
  // title text in INFO_DATA_COLOR (cyan).
  ScreenText t = TextShot(dir, "w.txt");
  ScreenAttrs a = AttrsShot(dir, "w.a");
  int titleCol = 0;
  for (int col = 1; col <= 70 && !titleCol; ++col)
    if (t.At(col, 11, 7) == "Warning") titleCol = col;
  ASSERT_NE(titleCol, 0) << w;
  EXPECT_EQ(a.At(titleCol, 11), CellAttr(6));
  EXPECT_EQ(a.At(titleCol + 8, 11), CellAttr(5));
  EXPECT_EQ(a.At(titleCol, 13), CellAttr(4));
  EXPECT_EQ(dir.Read("KXmadd.K3"), "old\r\n");
}

}  // namespace
