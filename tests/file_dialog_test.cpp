// The File command's dialog in the real program: headless runs with key
// scripts and snapshots, and the Change Drive box in a real terminal.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/kxcv_run.h"
#include "support/screen_text.h"
#include "support/temp_dir.h"
#include "support/tmux_session.h"

namespace {

constexpr int kCyan = 0xA1, kCyanChosen = 0xA5, kBlue = 0x21;

struct DialogRun {
  KxcvResult result;
  const TempDir& dir;
  ScreenText Text(const std::string& name) const { return ParseTextSnapshot(dir.Read(name)); }
  ScreenAttrs Attrs(const std::string& name) const { return ParseAttrsSnapshot(dir.Read(name)); }
};

// kxcv in the text look, drive A: on dir, with the extra host options.
DialogRun Headless(const TempDir& dir, const std::string& keys, std::vector<std::string> hostOptions = {}) {
  KxcvRun run{dir.path(), {"--display=headless", "--keys=" + keys}, {}, ""};
  run.args.insert(run.args.end(), hostOptions.begin(), hostOptions.end());
  run.args.push_back("/G");
  return {RunKxcv(run), dir};
}

int ValueAttr(const TempDir& dir) {
  KxcvResult r = RunKxcv({dir.path(), {"--dump-startup", "/G"}, {}, ""});
  return std::stoi(DumpValue(r.out, "ValueColor")) * 32 + 1;
}

// Drives B: (floppy with a disk), C: (floppy without), D: (fixed disk).
std::vector<std::string> FourDrives(const TempDir& dir) {
  dir.MakeDir("fdb");
  dir.MakeDir("hd");
  return {"--drive=B=" + (dir / "fdb") + ",floppy", "--drive=C=" + (dir / "fdc") + ",floppy",
          "--drive=D=" + (dir / "hd")};
}

TEST(FileDialog, ChangeDriveBoxOverMappedDrives) {
  TempDir dir;
  dir.Write("KXmadd.DAT", "");  // the menu, not the dialog, waits first
  dir.Write("hd/KXmadd.DAT", "");
  DialogRun run = Headless(dir,
                     "F @text:before.txt TAB @text:box.txt @attrs:box.a RIGHT @attrs:b.a RIGHT @text:d.txt @attrs:d.a "
                     "LEFT LEFT @attrs:back.a RIGHT RIGHT RETURN @text:field.txt RETURN ESC "
                     "@text:end.txt @attrs:end.a Q",
                     FourDrives(dir));
  EXPECT_EQ(run.result.exitCode, 255) << run.result.err;

  ScreenText box = run.Text("box.txt");
  EXPECT_EQ(box.At(40, 9, 12), "Change Drive");
  EXPECT_EQ(box.At(32, 11, 2), "A:");
  EXPECT_EQ(box.At(39, 12, 7), "A B C D");
  EXPECT_EQ(box.At(32, 6, 13), "A:\\KXmadd.DAT");  // the name stays above the box
  // Letters of the drives present in cyan, the chosen one reversed; the
  // floppy drive without a disk in blue.
  const struct {
    const char* shot;
    int chosen;  // column of the chosen letter
  } shots[] = {{"box.a", 39}, {"b.a", 41}, {"d.a", 45}, {"back.a", 39}};
  for (const auto& s : shots) {
    ScreenAttrs a = run.Attrs(s.shot);
    for (int col : {39, 41, 45}) EXPECT_EQ(a.At(col, 12), col == s.chosen ? kCyanChosen : kCyan) << s.shot << col;
    EXPECT_EQ(a.At(43, 12), kBlue) << s.shot;
  }
  EXPECT_EQ(run.Text("d.txt").At(32, 11, 2), "D:");  // → passed the empty drive C:

  // D: takes the place of the drive and directory; RETURN finds the file
  // there and the dialog ends with the name stored and shown.
  EXPECT_EQ(run.Text("field.txt").At(32, 6, 13), "D:\\KXmadd.DAT");
  for (int row = 8; row <= 13; ++row)  // the box is gone, the screen under it back
    EXPECT_EQ(run.Text("field.txt").At(1, row, 80), run.Text("before.txt").At(1, row, 80)) << row;
  EXPECT_EQ(run.Text("end.txt").At(32, 6, 14), "D:\\KXmadd.DAT ");
  ScreenAttrs end = run.Attrs("end.a");
  for (int col = 32; col < 45; ++col) EXPECT_EQ(end.At(col, 6), ValueAttr(dir)) << col;
}

TEST(FileDialog, AMissingInputOpensTheDialogAndIsReported) {
  TempDir dir;
  DialogRun run = Headless(dir, "@text:open.txt RETURN @text:box.txt RETURN @text:again.txt ESC @text:end.txt Q");
  EXPECT_EQ(run.result.exitCode, 255) << run.result.err;
  // Started without its input, the program waits in the input field.
  EXPECT_EQ(run.Text("open.txt").At(32, 6, 13), "A:\\KXmadd.DAT");
  ScreenText box = run.Text("box.txt");
  std::string all;
  for (int row = 1; row <= 25; ++row) all += box.At(1, row, 80) + "\n";
  EXPECT_NE(all.find("Error mode"), std::string::npos) << all;
  EXPECT_NE(all.find("ファイルが見つかりません"), std::string::npos) << all;
  EXPECT_EQ(run.Text("again.txt").At(32, 6, 13), "A:\\KXmadd.DAT");
  EXPECT_EQ(run.Text("again.txt").At(26, 13, 20), run.Text("open.txt").At(26, 13, 20));  // box closed
}

TEST(FileDialog, BreakKeysInTheDialogDoNothing) {
  TempDir dir;
  dir.Write("KXmadd.DAT", "");
  DialogRun run = Headless(dir,
                     "F \"X\" STOP CTRL+C \"Y\" @text:field.txt TAB STOP CTRL+C @text:box.txt ESC ESC "
                     "@text:end.txt Q",
                     FourDrives(dir));
  EXPECT_EQ(run.result.exitCode, 255) << run.result.err;
  EXPECT_EQ(run.Text("field.txt").At(32, 6, 15), "A:\\KXmadd.DATXY");
  EXPECT_EQ(run.Text("box.txt").At(40, 9, 12), "Change Drive");
  EXPECT_EQ(run.Text("box.txt").At(32, 11, 2), "A:");
  EXPECT_EQ(run.Text("end.txt").At(32, 6, 15), "A:\\KXmadd.DAT  ");  // ESC dropped the edit
}

// The cells of one pane row with the foreground colour each was drawn in,
// from a capture with escapes: the SGR parameters in force, as text.
std::vector<std::pair<std::string, std::string>> ColouredCells(const std::string& line) {
  std::vector<std::pair<std::string, std::string>> cells;
  std::string fg;
  for (size_t i = 0; i < line.size();) {
    if (line[i] == '\x1b' && i + 1 < line.size() && line[i + 1] == '[') {
      size_t end = line.find_first_of("ABCDEFGHJKSTfmsu", i + 2);
      if (end == std::string::npos) break;
      if (line[end] == 'm') {
        std::string params = line.substr(i + 2, end - i - 2);
        // Walk the parameters: 38;2;r;g;b or 38;5;n set the foreground.
        std::vector<std::string> p;
        size_t from = 0;
        for (size_t k; (k = params.find(';', from)) != std::string::npos; from = k + 1)
          p.push_back(params.substr(from, k - from));
        p.push_back(params.substr(from));
        for (size_t k = 0; k < p.size(); ++k) {
          if (p[k].empty() || p[k] == "0" || p[k] == "39") {
            fg.clear();
          } else if ((p[k] == "38" || p[k] == "48") && k + 1 < p.size()) {
            size_t n = p[k + 1] == "2" ? 4 : 2;
            std::string value;
            for (size_t j = k + 1; j <= k + n && j < p.size(); ++j) value += p[j] + ";";
            if (p[k] == "38") fg = value;
            k += n;
          } else if (p[k].size() == 2 && p[k][0] == '3') {
            fg = p[k];
          }
        }
      }
      i = end + 1;
      continue;
    }
    unsigned char b = static_cast<unsigned char>(line[i]);
    size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    cells.emplace_back(line.substr(i, n), fg);
    i += n;
  }
  return cells;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t from = 0;
  for (size_t k; (k = text.find('\n', from)) != std::string::npos; from = k + 1)
    lines.push_back(text.substr(from, k - from));
  lines.push_back(text.substr(from));
  return lines;
}

TEST(FileDialog, AFloppyDiskPutInWhileTheBoxIsOpenShowsWithoutAKey) {
  TempDir dir;
  dir.Write("KXmadd.DAT", "");
  TmuxSession tmux(dir.path(),
                   "COLORTERM=truecolor " KXCV_BINARY " --drive=B=fdb,floppy /G", 80, 25);
  std::string screen;
  ASSERT_TRUE(tmux.WaitForText("sequence", screen)) << screen;
  tmux.SendKeys("F");
  tmux.SendKeys("Tab");
  ASSERT_TRUE(tmux.WaitForText("Change Drive", screen)) << screen;
  // Row 12, columns 39 and 41: the letters A and B.
  auto letterColour = [&tmux](int col, std::string& letter) {
    std::vector<std::string> lines = Lines(tmux.Capture(true));
    if (lines.size() < 12) return std::string();
    auto cells = ColouredCells(lines[11]);
    if (cells.size() < static_cast<size_t>(col)) return std::string();
    letter = cells[col - 1].first;
    return cells[col - 1].second;
  };
  std::string letter, blue = letterColour(41, letter);
  ASSERT_EQ(letter, "B") << tmux.Capture();
  ASSERT_FALSE(blue.empty());

  std::filesystem::create_directory(dir / "fdb");
  // No key is sent: the box sees the disk by itself.
  bool turned = tmux.WaitFor(
      [&](const std::string&) {
        std::string now = letterColour(41, letter);
        return letter == "B" && now != blue;
      },
      screen);
  EXPECT_TRUE(turned) << tmux.Capture(true);
  EXPECT_EQ(letterColour(41, letter), "2;0;255;255;") << "B is cyan now";
  EXPECT_EQ(blue, "2;0;0;255;") << "B was blue";
  tmux.SendKeys("Escape");
  tmux.SendKeys("Escape");
  tmux.SendKeys("q");
}

}  // namespace

namespace {

TEST(FileDialog, AChangeDriveBoxWithoutMemoryForItsBackgroundEndsTheProgram) {
  for (const char* look : {"/G", ""}) {
    TempDir dir;
    dir.Write("KXmadd.DAT", "");
    KxcvRun run{dir.path(),
                {"--display=headless", "--memory=0", "--keys=F @text:field.txt TAB @text:box.txt ESC ESC Q"},
                {},
                ""};
    if (*look) run.args.push_back(look);
    KxcvResult r = RunKxcv(run);
    EXPECT_EQ(r.exitCode, 255) << look << r.err;
    EXPECT_TRUE(dir.Exists("field.txt")) << look;
    // The program ended at TAB, without a box or a message to wait on.
    EXPECT_FALSE(dir.Exists("box.txt")) << look;
  }
}

}  // namespace
