// kxcv in a real terminal (tmux): the size notice, and the terminal's
// modes as they were after every way out.
#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "support/tmux_session.h"

namespace {

// Runs kxcv in the pane between two `stty -a`; its pid goes to P, its exit
// status to R.
std::string Wrapped(const std::string& args) {
  return "stty -a > B; exec 3<&0; " KXCV_BINARY " " + args +
         " <&3 & echo $! > P; wait $!; echo $? > R; stty -a > A";
}

TEST(Terminal, SmallTerminalShowsANoticeUntilEnlarged) {
  TempDir dir;
  TmuxSession tmux(dir.path(), Wrapped(""), 60, 20);
  std::string screen;
  ASSERT_TRUE(tmux.WaitForText("needs a terminal of at least 80 x 25", screen)) << screen;
  EXPECT_NE(screen.find("60 x 20"), std::string::npos) << screen;
  tmux.Resize(80, 25);
  EXPECT_TRUE(tmux.WaitFor([](const std::string& s) { return s.find("needs a terminal") == std::string::npos; },
                           screen))
      << screen;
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
