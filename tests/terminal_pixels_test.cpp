// kxcv's pixel modes in a pseudo-terminal the test plays: what --pixels=auto
// picks from the environment and the terminal's answer to the
// device-attributes query, and the images the terminal is sent.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/kxcv_run.h"
#include "support/pixel_terminal.h"
#include "support/pty_run.h"
#include "support/png_file.h"
#include "support/temp_dir.h"
#include "support/tmux_session.h"

namespace {

constexpr const char* kSixelAnswer = "\x1b[?62;4;6;22c";

constexpr const char* kSixelStart = "\x1bP0;1;0q\"1;1;640;400";

TEST(TerminalPixels, AutoPicksWhatTheTerminalOffers) {
  struct Case {
    std::map<std::string, std::string> env;
    const char* answer;
    bool sixel;
    int xPixels = 0, yPixels = 0;
  };
  const Case cases[] = {
      {{{"TERM", "xterm-256color"}}, kSixelAnswer, true},
      {{{"TERM", "xterm-256color"}}, kSixelAnswer, true, 1000, 600},
      {{{"TERM", "xterm-256color"}}, kSixelAnswer, false, 700, 420},  // cells of 7 x 14: no room for 640 x 400
      {{{"TERM", "xterm-256color"}}, "", false},  // no answer within the time: symbols
      {{{"TERM", "xterm-256color"}}, "\x1b[?62;1;6c", false},
      {{{"TERM", "xterm-256color"}, {"TMUX", "/tmp/tmux-0/default,1,0"}}, kSixelAnswer, false},
      {{{"TERM", "screen-256color"}}, kSixelAnswer, false},
  };
  for (const Case& c : cases) {
    TempDir dir;
    dir.Write("KXmadd.DAT", "");  // an input: the menu, not the file dialog, waits first
    PtyRun run(dir.path(), {}, c.env, c.xPixels, c.yPixels);
    std::string context = c.env.rbegin()->second + " " + (c.answer[0] ? c.answer + 1 : "no answer") + " " +
                          std::to_string(c.xPixels) + "x" + std::to_string(c.yPixels);
    if (c.sixel) {
      ASSERT_TRUE(run.ReadUntil(
          [](const std::string& out) {
            size_t start = out.find(kSixelStart);
            return start != std::string::npos && out.find("\x1b\\", start) != std::string::npos;
          },
          c.answer))
          << context;
      EXPECT_EQ(run.output.find("sequence"), std::string::npos) << context;  // the text is in the image
    } else {
      ASSERT_TRUE(run.ReadUntilText("sequence", c.answer)) << context;
      EXPECT_EQ(run.output.find("\x1bP"), std::string::npos) << context;
    }
    run.Type("q");
    EXPECT_EQ(run.Wait(), 255) << context;
    // An answer that came is not typed into the program: it quit on the q.
  }
}

// An answer that comes after its time is no keys (the key decoder drops
// terminal reports): its ESC would open the Quit question, and the q after
// it would not end the program.
TEST(TerminalPixels, ALateAnswerIsNotTyped) {
  TempDir dir;
  dir.Write("KXmadd.DAT", "");  // an input: the menu, not the file dialog, waits first
  PtyRun run(dir.path(), {}, {{"TERM", "xterm-256color"}});
  ASSERT_TRUE(run.ReadUntilText("sequence"));
  run.Type(kSixelAnswer);
  run.Type("q");
  EXPECT_EQ(run.Wait(), 255);
  EXPECT_EQ(run.output.find("Quit Mode"), std::string::npos);
}

// The text rows (0-based) where two snapshots differ.
std::set<int> ChangedRows(const RgbImage& a, const RgbImage& b) {
  std::set<int> rows;
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 640; ++x)
      if (!(a.at(x, y) == b.at(x, y))) rows.insert(y / 16);
  return rows;
}

// The text rows (0-based, the screen's top at terminal row `top`) of the
// images from `from` on: each image follows the cursor's move to its row.
std::multiset<int> ImageRows(const std::string& out, const std::string& image, size_t from, int top) {
  std::multiset<int> rows;
  for (size_t at = out.find(image, from); at != std::string::npos; at = out.find(image, at + 1)) {
    size_t csi = out.rfind("\x1b[", at);
    int row = 0, col = 0;
    if (csi != std::string::npos && std::sscanf(out.c_str() + csi, "\x1b[%d;%dH", &row, &col) == 2) rows.insert(row - top);
    else rows.insert(-1);
  }
  return rows;
}

// Whether kxcv's output so far, read by the tests' terminal, shows the
// snapshot (in sixel's colour levels).
bool Shows(const std::string& out, const RgbImage& snapshot, bool sixel, int top, int left) {
  PixelTerminal terminal(top, left);
  if (!terminal.Feed(out, true).empty()) return false;
  std::vector<uint8_t> expected = snapshot.rgb;
  if (sixel)
    for (uint8_t& v : expected) v = SixelLevel(v);
  return terminal.rgb() == expected;
}

// The terminal shows the snapshot's image after the first screen and after
// a change. kitty and iTerm2: each text row is its own image over its
// cells; a change sends the rows it touched only. Sixel: the whole picture
// again, or each run of changed rows where the cells are 16 pixels high.
TEST(TerminalPixels, TheFirstScreenWholeThenChangedRowsOnly) {
  enum Sent { Rows, Runs, Whole };  // what a change sends
  struct Case {
    const char* mode;
    const char* image;  // how each image begins
    Sent sent;
    int xPixels = 0, yPixels = 0;
  };
  const Case cases[] = {{"--pixels=kitty", "\x1b_Ga=T", Rows},
                        {"--pixels=iterm2", "\x1b]1337;File=", Rows},
                        {"--pixels=sixel", "\x1bP0;1;0q", Whole},
                        {"--pixels=sixel", "\x1bP0;1;0q", Runs, 800, 480}};
  const int top = (30 - 25) / 2 + 1, left = (100 - 80) / 2 + 1;
  for (const char* look : {"", "/G"}) {
    TempDir dir;
    dir.Write("KXmadd.DAT", "");  // an input: the menu, not the file dialog, waits first
    std::vector<std::string> headless = {"--display=headless", "--keys=@png:a.png RIGHT @png:b.png Q"};
    if (*look) headless.push_back(look);
    ASSERT_EQ(RunKxcv({dir.path(), headless, {}, ""}).exitCode, 255) << look;
    RgbImage before = ReadPng(dir / "a.png"), after = ReadPng(dir / "b.png");
    std::set<int> changed = ChangedRows(before, after);
    ASSERT_FALSE(changed.empty()) << look;
    ASSERT_LT(changed.size(), 25u) << look;
    std::set<int> runs;  // the first row of each run of changed rows
    for (int row : changed)
      if (!changed.count(row - 1)) runs.insert(row);
    for (const Case& c : cases) {
      std::string context = std::string(c.mode) + " " + look + " " + std::to_string(c.yPixels);
      std::vector<std::string> args = {c.mode};
      if (*look) args.push_back(look);
      PtyRun run(dir.path(), args, {{"TERM", "xterm-256color"}}, c.xPixels, c.yPixels);
      bool sixel = c.sent != Rows;
      ASSERT_TRUE(run.ReadUntil([&](const std::string& out) { return Shows(out, before, sixel, top, left); }))
          << context;
      size_t first = run.output.size();
      run.Type("\x1bOC");  // RIGHT: the highlight moves to the next command
      ASSERT_TRUE(run.ReadUntil([&](const std::string& out) { return Shows(out, after, sixel, top, left); }))
          << context;
      run.Type("q");
      EXPECT_EQ(run.Wait(), 255) << context;
      std::multiset<int> all = ImageRows(run.output, c.image, 0, top);
      std::multiset<int> later = ImageRows(run.output, c.image, first, top);
      std::set<int> sent(later.begin(), later.end());
      if (c.sent == Rows) {
        EXPECT_EQ(std::set<int>(all.begin(), all.end()).size(), 25u) << context;
        EXPECT_EQ(sent, changed) << context;  // the rows that changed, and those only
      } else {
        EXPECT_EQ(*all.begin(), 0) << context;  // the first screen whole, from the top
        EXPECT_EQ(all.size() - later.size(), 1u) << context;
        if (c.sent == Runs) EXPECT_EQ(sent, runs) << context;
        else EXPECT_EQ(sent, std::set<int>{0}) << context;
      }
      EXPECT_EQ(run.output.find("sequence"), std::string::npos) << context;  // only the image
    }
  }
}

// In a real tmux (which may itself answer that it has sixel graphics):
// symbols, the text readable in the pane.
TEST(TerminalPixels, AutoInTmuxIsSymbols) {
  TempDir dir;
  dir.Write("KXmadd.DAT", "");  // an input: the menu, not the file dialog, waits first
  TmuxSession tmux(dir.path(), KXCV_BINARY " --pixels=auto; echo $? > R", 80, 25);
  std::string screen;
  EXPECT_TRUE(tmux.WaitForText("sequence", screen)) << screen;
  tmux.SendKeys("q");
  ASSERT_TRUE(WaitForFile(dir / "R")) << tmux.Capture();
  EXPECT_EQ(dir.Read("R"), "255\n");
}

TEST(TerminalPixels, UnknownModeIsExitTwo) {
  TempDir dir;
  KxcvResult r = RunKxcv({dir.path(), {"--pixels=ascii"}, {}, ""});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.err, "kxcv: unknown pixels 'ascii' (auto, symbols, sixel, kitty or iterm2)\n");
  KxcvResult help = RunKxcv({dir.path(), {"--help"}, {}, ""});
  EXPECT_NE(help.out.find("--pixels=auto|symbols|sixel|kitty|iterm2"), std::string::npos) << help.out;
}

}  // namespace
