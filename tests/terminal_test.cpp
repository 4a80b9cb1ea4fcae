// kxcv in a real terminal (tmux): the main screen in its place, the size
// notice, and the terminal's modes as they were after every way out.
#include <gtest/gtest.h>

#include "support/kxcv_run.h"
#include "support/screen_text.h"
#include "support/temp_dir.h"
#include "support/tmux_session.h"

namespace {

// Runs kxcv in the pane between two `stty -a`; its pid goes to P, its exit
// status to R.
std::string Wrapped(const std::string& args) {
  return "stty -a > B; exec 3<&0; " KXCV_BINARY " " + args +
         " <&3 & echo $! > P; wait $!; echo $? > R; stty -a > A";
}

// The text screen of a headless run with the same arguments.
std::vector<std::string> HeadlessText(const TempDir& dir, const std::string& programArgs) {
  KxcvRun run{dir.path(), {"--display=headless", "--keys=@text:expected.txt Q"}, {}, ""};
  if (!programArgs.empty()) run.args.push_back(programArgs);
  RunKxcv(run);
  return TrimmedLines(dir.Read("expected.txt"));
}

// The pane's rows top to bottom+1, each without its first `left` columns
// (blank) and trailing blanks.
std::vector<std::string> PaneRows(const std::string& screen, int top, int count, int left) {
  std::vector<std::string> lines = TrimmedLines(screen), rows;
  for (int i = top; i < top + count && i < static_cast<int>(lines.size()); ++i)
    rows.push_back(lines[i].size() >= static_cast<size_t>(left) ? lines[i].substr(left) : "");
  return rows;
}

TEST(Terminal, TextLookShowsTheScreenCellForCell) {
  struct Case {
    int cols, rows;
  };
  for (Case c : {Case{80, 25}, Case{120, 40}}) {
    TempDir dir;
    dir.Write("KXmadd.DAT", "");  // an input: the menu, not the file dialog, waits first
    std::vector<std::string> expected = HeadlessText(dir, "/G");
    ASSERT_EQ(expected.size(), 25u);
    TmuxSession tmux(dir.path(), Wrapped("/G"), c.cols, c.rows);
    std::string screen;
    ASSERT_TRUE(tmux.WaitForText("Edit sequence", screen)) << screen;
    // A larger terminal shows the screen centred.
    int top = (c.rows - 25) / 2, left = (c.cols - 80) / 2;
    std::vector<std::string> lines = TrimmedLines(screen);
    for (int i = 0; i < top; ++i) EXPECT_EQ(lines.at(i), "") << c.cols << " row " << i;
    for (int i = top + 25; i < c.rows; ++i) EXPECT_EQ(lines.at(i), "") << c.cols << " row " << i;
    EXPECT_EQ(PaneRows(screen, top, 25, left), expected) << c.cols << "x" << c.rows << "\n" << screen;
    tmux.SendKeys("q");
    ASSERT_TRUE(WaitForFile(dir / "R"));
    EXPECT_EQ(dir.Read("R"), "255\n");
  }
}

TEST(Terminal, GraphicLookTextsAtTheirPlaces) {
  TempDir dir;
  dir.Write("KXmadd.DAT", "");  // an input: the menu, not the file dialog, waits first
  TmuxSession tmux(dir.path(), Wrapped(""), 80, 25);
  std::string screen;
  // Blanks between words show the graphic plane beneath them.
  ASSERT_TRUE(tmux.WaitForText("sequence", screen)) << screen;
  ScreenText cells = ParseTextSnapshot(screen);
  ASSERT_GE(cells.rows.size(), 25u);
  struct Place {
    int col, row;
    const char* text;
  };
  const Place places[] = {{40, 1, "Ver"},   {44, 1, "1.04"},         {8, 3, "C"},
                          {12, 3, "to"},    {2, 7, "CSV"},           {25, 6, "input"},
                          {32, 6, "A:\\KXmadd.DAT"}, {32, 8, "A:\\KXmadd.K3"}, {37, 4, "Quit"},
                          {6, 12, "1st"},   {14, 24, "Note"},        {6, 10, "Edit"},
                          {11, 10, "sequence"}};
  for (const Place& p : places)
    EXPECT_EQ(cells.At(p.col, p.row, static_cast<int>(std::string(p.text).size())), p.text)
        << p.col << "," << p.row;
  tmux.SendKeys("q");
  ASSERT_TRUE(WaitForFile(dir / "R"));
}

TEST(Terminal, SmallTerminalShowsANoticeUntilEnlarged) {
  TempDir dir;
  dir.Write("KXmadd.DAT", "");  // an input: the menu, not the file dialog, waits first
  TmuxSession tmux(dir.path(), Wrapped(""), 60, 20);
  std::string screen;
  ASSERT_TRUE(tmux.WaitForText("needs a terminal of at least 80 x 25", screen)) << screen;
  EXPECT_NE(screen.find("60 x 20"), std::string::npos) << screen;
  tmux.Resize(80, 25);
  EXPECT_TRUE(tmux.WaitForText("sequence", screen)) << screen;
  EXPECT_EQ(screen.find("needs a terminal"), std::string::npos) << screen;
  tmux.SendKeys("q");
  ASSERT_TRUE(WaitForFile(dir / "R")) << tmux.Capture();
  EXPECT_EQ(dir.Read("R"), "255\n");
}

// Waits until kxcv has put the pane's terminal in its own modes.
bool WaitForRawModes(const TmuxSession& tmux, const TempDir& dir) {
  if (!WaitForFile(dir / "B")) return false;
  std::string shell = dir.Read("B");
  std::string ignored;
  return tmux.WaitFor([&](const std::string&) { return tmux.PaneModes() != shell; }, ignored);
}

std::string Pid(const TempDir& dir) {
  std::string pid = dir.Read("P");
  return pid.substr(0, pid.find('\n'));
}

TEST(Terminal, ModesRestoredAfterTheProgramEnds) {
  TempDir dir;
  dir.Write("KXmadd.DAT", "");  // an input: the menu, not the file dialog, waits first
  TmuxSession tmux(dir.path(), Wrapped(""), 80, 25);
  ASSERT_TRUE(WaitForRawModes(tmux, dir));
  tmux.SendKeys("q");
  ASSERT_TRUE(WaitForFile(dir / "A")) << tmux.Capture();
  EXPECT_EQ(dir.Read("R"), "255\n");
  EXPECT_EQ(dir.Read("A"), dir.Read("B"));
}

TEST(Terminal, ModesRestoredAfterSignals) {
  for (const char* signal : {"TERM", "HUP", "INT", "SEGV"}) {
    TempDir dir;
    dir.Write("KXmadd.DAT", "");  // an input: the menu, not the file dialog, waits first
    TmuxSession tmux(dir.path(), Wrapped(""), 80, 25);
    ASSERT_TRUE(WaitForRawModes(tmux, dir)) << signal;
    ASSERT_EQ(std::system(("kill -" + std::string(signal) + " " + Pid(dir)).c_str()), 0);
    ASSERT_TRUE(WaitForFile(dir / "A")) << signal << tmux.Capture();
    int status = std::stoi(dir.Read("R"));
    EXPECT_GT(status, 128) << signal;  // ended by the signal
    EXPECT_EQ(dir.Read("A"), dir.Read("B")) << signal;
  }
}

}  // namespace

namespace {

TEST(Terminal, TruecolorWhereOfferedElse256Colours) {
  for (bool truecolor : {true, false}) {
    TempDir dir;
    dir.Write("KXmadd.DAT", "");  // an input: the menu, not the file dialog, waits first
    std::string command = std::string(truecolor ? "COLORTERM=truecolor " : "COLORTERM= ") + KXCV_BINARY + " /G";
    TmuxSession tmux(dir.path(), command, 80, 25);
    std::string screen;
    ASSERT_TRUE(tmux.WaitForText("sequence", screen)) << screen;
    std::string coloured = tmux.Capture(true);
    // The cyan of the reversed field-name bar, as 24-bit or palette colour.
    EXPECT_EQ(coloured.find("48;2;0;255;255") != std::string::npos, truecolor) << coloured;
    EXPECT_EQ(coloured.find("48;5;51") != std::string::npos, !truecolor) << coloured;
    tmux.SendKeys("q");
  }
}

// The keypad and the cursor keys in application mode while kxcv runs, so
// that the keypad's keys are told from the digits; as they were after it,
// however it ends, with the cursor and the shell's screen back.
TEST(Terminal, KeypadInApplicationModeWhileRunning) {
  struct Case {
    const char* signal;  // how kxcv ends: a signal, or Q when none
    const char* status;
  };
  for (Case c : {Case{nullptr, "255\n"}, Case{"TERM", "143\n"}, Case{"HUP", "129\n"}, Case{"INT", "130\n"}}) {
    bool killed = c.signal != nullptr;
    TempDir dir;
    dir.Write("KXmadd.DAT", "");  // an input: the menu, not the file dialog, waits first
    // The pane stays after kxcv, for its modes to be read.
    std::string command = "exec 3<&0; " KXCV_BINARY " /G <&3 & echo $! > P; wait $!; echo $? > R; sleep 30";
    TmuxSession tmux(dir.path(), command, 80, 25);
    std::string screen;
    ASSERT_TRUE(tmux.WaitForText("sequence", screen)) << screen;
    EXPECT_EQ(tmux.Format("#{keypad_flag} #{keypad_cursor_flag} #{alternate_on}"), "1 1 1")
        << (killed ? c.signal : "Q");
    if (killed) ASSERT_EQ(std::system(("kill -" + std::string(c.signal) + " " + Pid(dir)).c_str()), 0);
    else tmux.SendKeys("q");
    ASSERT_TRUE(WaitForFile(dir / "R"));
    EXPECT_EQ(dir.Read("R"), c.status);
    // The cursor shown again and the shell's screen back.
    EXPECT_EQ(tmux.Format("#{keypad_flag} #{keypad_cursor_flag} #{cursor_flag} #{alternate_on}"), "0 0 1 0")
        << (killed ? c.signal : "Q");
  }
}

TEST(Terminal, WithoutCursorAddressingIsExitFour) {
  TempDir dir;
  dir.Write("KXmadd.DAT", "");  // an input: the menu, not the file dialog, waits first
  TmuxSession tmux(dir.path(), "TERM=dumb " KXCV_BINARY " 2> E; echo $? > R", 80, 25);
  ASSERT_TRUE(WaitForFile(dir / "R")) << tmux.Capture();
  EXPECT_EQ(dir.Read("R"), "4\n");
  EXPECT_EQ(dir.Read("E"), "kxcv: the terminal cannot place its cursor (TERM=dumb)\n");
}

}  // namespace
