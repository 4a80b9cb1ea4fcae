// kxcv stopped and continued, as by CTRL+Z and `fg` in an interactive
// shell: the shell's terminal while it is stopped, the program's screen
// whole again once it goes on.
#include <gtest/gtest.h>

#include "support/kxcv_run.h"
#include "support/temp_dir.h"
#include "support/tmux_session.h"

namespace {

// An interactive shell with job control in the pane, kxcv its foreground
// job (its pid, the job's process group, in P); the terminal's modes
// before in B.
struct ShellRun {
  TempDir dir;
  TmuxSession tmux;
  explicit ShellRun(const char* look) : tmux(dir.path(), "PS1='$ ' exec bash --norc --noprofile -i", 80, 25) {
    dir.Write("KXmadd.DAT", "");  // an input: the menu, not the file dialog, waits first
    dir.Write("start", "stty -a > B; sh -c 'echo $$ > P; exec " KXCV_BINARY " " + std::string(look) + "'\n");
    tmux.SendKeys("'. ./start' Enter");
  }
  // A signal to the whole job, as the terminal sends CTRL+Z.
  void Signal(const std::string& signal) const {
    std::string group = dir.Read("P");
    group = group.substr(0, group.find('\n'));
    ASSERT_EQ(std::system(("kill -" + signal + " -" + group).c_str()), 0) << signal;
  }
  // Ends kxcv with Q; its status to R and the terminal's modes then to A.
  bool Quit() const {
    tmux.SendKeys("q");
    std::string ignored;
    if (!tmux.WaitFor([&](const std::string&) { return tmux.Format("#{pane_current_command}") == "bash"; }, ignored))
      return false;
    tmux.SendKeys("'echo $? > R; stty -a > A' Enter");
    return WaitForFile(dir / "A");
  }
};

TEST(TerminalStop, StoppedTheShellsTerminalContinuedTheWholeScreen) {
  struct Case {
    const char* look;
    bool key;  // CTRL+Z typed, else SIGTSTP sent to the job
  };
  for (Case c : {Case{"/G", true}, Case{"", true}, Case{"/G", false}}) {
    const char* look = c.look;
    ShellRun run(look);
    TmuxSession& tmux = run.tmux;
    std::string before;
    ASSERT_TRUE(tmux.WaitForText("sequence", before)) << look << before;
    ASSERT_TRUE(WaitForFile(run.dir / "P"));
    std::string coloured = tmux.Capture(true);
    EXPECT_EQ(tmux.Format("#{keypad_flag} #{keypad_cursor_flag} #{alternate_on}"), "1 1 1") << look;

    if (c.key) tmux.SendKeys("C-z");
    else run.Signal("TSTP");
    std::string stopped;
    ASSERT_TRUE(tmux.WaitForText("Stopped", stopped)) << look << c.key << stopped;
    EXPECT_EQ(stopped.find("sequence"), std::string::npos) << look << c.key << stopped;
    EXPECT_EQ(tmux.Format("#{keypad_flag} #{keypad_cursor_flag} #{cursor_flag} #{alternate_on}"), "0 0 1 0")
        << look;

    tmux.SendKeys("fg Enter");
    std::string after;
    // Every cell again, colours too, without a resize or a key.
    EXPECT_TRUE(tmux.WaitFor([&](const std::string&) { return tmux.Capture(true) == coloured; }, after))
        << look << "\n" << after;
    EXPECT_EQ(tmux.Format("#{keypad_flag} #{keypad_cursor_flag} #{alternate_on}"), "1 1 1") << look;

    ASSERT_TRUE(run.Quit()) << look << tmux.Capture();  // it still answers its keys
    EXPECT_EQ(run.dir.Read("R"), "255\n") << look;
    EXPECT_EQ(run.dir.Read("A"), run.dir.Read("B")) << look;
  }
}

// A stop kxcv cannot see (SIGSTOP, from a shell without job control that
// keeps the terminal to it) while something else draws over its screen:
// SIGCONT alone paints everything again.
TEST(TerminalStop, ContinuedPaintsEverythingAgain) {
  TempDir dir;
  dir.Write("KXmadd.DAT", "");  // an input: the menu, not the file dialog, waits first
  TmuxSession tmux(dir.path(),
                   "stty -a > B; exec 3<&0; " KXCV_BINARY " /G <&3 & echo $! > P; wait $!; echo $? > R; stty -a > A",
                   80, 25);
  std::string before;
  ASSERT_TRUE(tmux.WaitForText("sequence", before)) << before;
  ASSERT_TRUE(WaitForFile(dir / "P"));
  std::string pid = dir.Read("P");
  pid = pid.substr(0, pid.find('\n'));
  std::string coloured = tmux.Capture(true);
  ASSERT_EQ(std::system(("kill -STOP " + pid).c_str()), 0);
  std::string tty = tmux.Format("#{pane_tty}");
  ASSERT_EQ(std::system(("printf '\\033[2Jscribbled' > " + tty).c_str()), 0);
  std::string scribbled;
  ASSERT_TRUE(tmux.WaitForText("scribbled", scribbled));
  ASSERT_EQ(std::system(("kill -CONT " + pid).c_str()), 0);
  std::string after;
  EXPECT_TRUE(tmux.WaitFor([&](const std::string&) { return tmux.Capture(true) == coloured; }, after)) << after;
  tmux.SendKeys("q");
  ASSERT_TRUE(WaitForFile(dir / "A")) << tmux.Capture();
  EXPECT_EQ(dir.Read("R"), "255\n");
  EXPECT_EQ(dir.Read("A"), dir.Read("B"));
}

}  // namespace
