// kxcv headless: every key of the main menu, seen on the screen in both
// looks, and the break keys doing nothing in the menu and in a box.
#include <gtest/gtest.h>

#include <cstdio>

#include "support/address_files.h"
#include "support/headless_run.h"
#include "support/kxcv_run.h"
#include "support/png_file.h"
#include "support/temp_dir.h"

namespace {

void WriteInputs(const TempDir& dir) {
  dir.Write("KXmadd.DAT", DataFile(SampleEntries(1)));
  dir.Write("KXmadd.K3", CsvFile(SampleEntries(1)));
}

int MarkColour(const TempDir& dir) {
  return std::stoi(DumpValue(RunKxcv({dir.path(), {"--dump-startup"}, {}, ""}).out, "MarkColor"));
}

struct MenuCase {
  const char* keys;
  const char* question;  // the box the key opens, answered no
  int command;           // highlighted afterwards
  int mode;              // the direction afterwards (1 at start)
} kMenuCases[] = {
    {"ESC", "Quit Mode", 1, 1},   {"SPACE", "Quit Mode", 1, 1},   {"X", "Execute Mode", 2, 1},
    {"x", "Execute Mode", 2, 1},  {"RETURN", "Execute Mode", 2, 1},
    {"M", nullptr, 3, 0},         {"m", nullptr, 3, 0},           {"F1", nullptr, 3, 0},
    {"KP1", nullptr, 3, 0},       {"M M", nullptr, 3, 1},
    {"C", nullptr, 3, 0},         {"c", nullptr, 3, 0},           {"ROLLUP", nullptr, 3, 0},
    {"UP", nullptr, 3, 0},        {"UP UP", nullptr, 3, 0},       {"UP DOWN", nullptr, 3, 1},
    {"K", nullptr, 2, 1},         {"k", nullptr, 2, 1},           {"ROLLDOWN", nullptr, 2, 1},
    {"DOWN", nullptr, 2, 1},
    {"LEFT", nullptr, 1, 1},      {"LEFT LEFT", nullptr, 5, 1},   {"RIGHT", nullptr, 3, 1},
    {"RIGHT RIGHT RIGHT RIGHT", nullptr, 1, 1},
    {"E ESC", nullptr, 2, 1},     {"e RETURN", nullptr, 2, 1},    {"F3 SPACE", nullptr, 2, 1},
    {"KP3 ESC", nullptr, 2, 1},   {"LEFT E ESC", nullptr, 2, 1},
    {"F ESC", nullptr, 2, 1},     {"f ESC", nullptr, 2, 1},       {"F2 ESC", nullptr, 2, 1},
    {"KP2 ESC", nullptr, 2, 1},   {"LEFT F ESC", nullptr, 2, 1},
    // Nothing: digits of the main keyboard, letters in kana mode, CTRL.
    {"1 2 3", nullptr, 2, 1},     {"0x10C0 0x2ABB 0x2FD3 0x20CA 0x12B2 0x2BBF", nullptr, 2, 1},
    {"CTRL+Q CTRL+M CTRL+X TAB F10", nullptr, 2, 1},
};

TEST(MenuKeys, EveryKeyOfTheTableInTheTextLook) {
  TempDir dir;
  WriteInputs(dir);
  int mark = MarkColour(dir);
  for (const MenuCase& c : kMenuCases) {
    std::string script = c.keys;
    if (c.question) script += " @text:q.txt n";
    script += " @text:t.txt @attrs:a.txt Q";
    KxcvResult r = RunHeadless(dir, script, {"/G"});
    ASSERT_EQ(r.exitCode, 255) << c.keys << r.err;
    if (c.question) {
      std::string q = dir.Read("q.txt");
      EXPECT_NE(q.find(c.question), std::string::npos) << c.keys;
      EXPECT_NE(q.find("Yes or No?"), std::string::npos) << c.keys;
    }
    ScreenText t = TextShot(dir, "t.txt");
    ScreenAttrs a = AttrsShot(dir, "a.txt");
    for (int command = 1; command <= 5; ++command) {
      bool on = command == c.command;
      EXPECT_EQ(t.At(9 * command + 24, 2, 1), on ? "╭" : "┌") << c.keys << " command " << command;
      EXPECT_EQ(a.At(9 * command + 28, 3) == CellAttr(2, true), on) << c.keys << " command " << command;
    }
    int selected = c.mode == 0 ? 3 : 5, other = c.mode == 0 ? 5 : 3;
    EXPECT_EQ(a.At(12, selected), CellAttr(mark, true)) << c.keys;
    EXPECT_NE(a.At(12, other), CellAttr(mark, true)) << c.keys;
    EXPECT_EQ(t.At(32, 6, 13), c.mode == 0 ? "A:\\KXmadd.K3 " : "A:\\KXmadd.DAT") << c.keys;
    std::remove((dir / "t.txt").c_str());
  }
}

// The pixels of a rectangle of a PNG snapshot.
std::vector<RgbImage::Pixel> Area(const RgbImage& image, int x1, int y1, int x2, int y2) {
  std::vector<RgbImage::Pixel> pixels;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) pixels.push_back(image.at(x, y));
  return pixels;
}
std::vector<RgbImage::Pixel> CommandBox(const RgbImage& image, int c) {
  return Area(image, 72 * c + 189, 30, 72 * c + 259, 66);
}
std::vector<RgbImage::Pixel> DirectionPanel(const RgbImage& image) { return Area(image, 0, 16, 160, 96); }

TEST(MenuKeys, EveryKeyOfTheTableInTheGraphicLook) {
  TempDir dir;
  WriteInputs(dir);
  auto shot = [&](const std::string& keys, const char* question) {
    std::string script = keys;
    if (question) script += " n";
    script += " @png:p.png Q";
    KxcvResult r = RunHeadless(dir, script);
    EXPECT_EQ(r.exitCode, 255) << keys << r.err;
    RgbImage image = ReadPng(dir / "p.png");
    std::remove((dir / "p.png").c_str());
    return image;
  };
  // Each box pressed and lit, and raised, as the moves alone show them.
  const char* highlightOnly[] = {"LEFT", "", "RIGHT", "RIGHT RIGHT", "LEFT LEFT"};
  std::vector<std::vector<RgbImage::Pixel>> pressed(6), raised(6);
  for (int c = 1; c <= 5; ++c) {
    RgbImage image = shot(highlightOnly[c - 1], nullptr);
    ASSERT_TRUE(image.ok());
    pressed[c] = CommandBox(image, c);
    raised[c % 5 + 1] = CommandBox(image, c % 5 + 1);
  }
  std::vector<RgbImage::Pixel> panel[2] = {DirectionPanel(shot("M", nullptr)), DirectionPanel(shot("", nullptr))};
  EXPECT_NE(panel[0], panel[1]);
  for (int c = 1; c <= 5; ++c) EXPECT_NE(pressed[c], raised[c]) << c;
  for (const MenuCase& c : kMenuCases) {
    RgbImage image = shot(c.keys, c.question);
    ASSERT_TRUE(image.ok()) << c.keys;
    for (int command = 1; command <= 5; ++command)
      EXPECT_EQ(CommandBox(image, command), command == c.command ? pressed[command] : raised[command])
          << c.keys << " command " << command;
    EXPECT_EQ(DirectionPanel(image), panel[c.mode]) << c.keys;
  }
}

TEST(MenuKeys, QEndsWithoutAQuestion) {
  for (const char* key : {"Q", "q"}) {
    TempDir dir;
    WriteInputs(dir);
    // A question would have taken the snapshot, and then run out of keys.
    KxcvResult r = RunHeadless(dir, std::string(key) + " @text:t.txt", {"/G"});
    EXPECT_EQ(r.exitCode, 255) << key << r.err;
    EXPECT_FALSE(dir.Exists("t.txt")) << key;
  }
}

TEST(MenuKeys, TheGraphicLookShowsTheHighlightAndTheDirection) {
  TempDir dir;
  WriteInputs(dir);
  KxcvResult r = RunHeadless(dir, "@png:start.png LEFT @png:quit.png M @png:mode.png Q");
  ASSERT_EQ(r.exitCode, 255) << r.err;
  RgbImage start = ReadPng(dir / "start.png"), quit = ReadPng(dir / "quit.png"), mode = ReadPng(dir / "mode.png");
  ASSERT_TRUE(start.ok() && quit.ok() && mode.ok());
  auto box = [](const RgbImage& image, int c) { return Area(image, 72 * c + 189, 30, 72 * c + 259, 66); };
  // LEFT: the highlight moves from eXec to Quit; Edit is as it was.
  EXPECT_NE(box(start, 1), box(quit, 1));
  EXPECT_NE(box(start, 2), box(quit, 2));
  EXPECT_EQ(box(start, 5), box(quit, 5));
  // M: Mode highlighted, the direction panel's lines change places.
  EXPECT_NE(box(quit, 3), box(mode, 3));
  EXPECT_NE(Area(quit, 18, 29, 150, 51), Area(mode, 18, 29, 150, 51));
  EXPECT_NE(Area(quit, 18, 61, 150, 83), Area(mode, 18, 61, 150, 83));
}

TEST(BreakKeys, DoNothingInTheMenuAndInABox) {
  for (std::vector<std::string> look : {std::vector<std::string>{"/G"}, std::vector<std::string>{}}) {
    TempDir dir;
    WriteInputs(dir);
    // In the menu; then in the Quit question, which stays open until n.
    KxcvResult r =
        RunHeadless(dir, "STOP CTRL+C @text:m.txt ESC STOP CTRL+C @text:q.txt n @text:after.txt Q", look);
    ASSERT_EQ(r.exitCode, 255) << r.err;
    EXPECT_EQ(r.err, "");  // not ended by a break key
    EXPECT_EQ(dir.Read("m.txt").find("Quit Mode"), std::string::npos);
    EXPECT_NE(dir.Read("q.txt").find("Quit Mode"), std::string::npos);
    EXPECT_EQ(dir.Read("after.txt").find("Quit Mode"), std::string::npos);
    // And in an error box after a failed conversion, where CTRL+C is a key
    // like any other and closes it.
    dir.Write("KXmadd.DAT", "");
    r = RunHeadless(dir, "RETURN y STOP @text:e.txt CTRL+C", look);
    EXPECT_EQ(r.exitCode, 255) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(dir.Read("e.txt").find("Error mode"), std::string::npos);
  }
}

}  // namespace
