// kxcv in Debian's xterm as a newcomer starts it (TERM=xterm, whose
// description has 8 colours): the graphic look's faces grey on the screen,
// not yellow, and the cursor's blink and shape after kxcv as before it,
// read back with DECRQM 12 and DECRQSS. Skipped where xterm, Xvfb or
// xdotool is missing.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "support/kxcv_run.h"
#include "support/temp_dir.h"
#include "support/tmux_session.h"
#include "support/x_desktop.h"

namespace {

// Asks the terminal for its cursor's blink (DECRQM 12) and style (DECRQSS
// SP q) and writes the answers to the file named.
constexpr const char* kProbe = R"(import os, select, sys, termios, time, tty
def ask(query):
    old = termios.tcgetattr(0)
    tty.setraw(0)
    os.write(1, query)
    out, end = b"", time.time() + 1
    while time.time() < end and not out.endswith(b"\x1b\\") and not out.endswith(b"y"):
        if select.select([0], [], [], 0.05)[0]:
            out += os.read(0, 100)
    termios.tcsetattr(0, termios.TCSADRAIN, old)
    return out
open(sys.argv[1], "wb").write(ask(b"\x1b[?12$p") + ask(b"\x1bP$q q\x1b\\"))
)";

bool Grey(const RgbImage::Pixel& p) { return p.r == p.g && p.g == p.b && p.r > 40; }
bool Yellow(const RgbImage::Pixel& p) { return p.r > 150 && p.g > 150 && p.b < 80; }

TEST(TerminalXterm, GreysAndTheCursorAsBefore) {
  if (!HaveXTools() || access("/usr/bin/xterm", X_OK) != 0) GTEST_SKIP() << "xterm, Xvfb or xdotool is not installed";
  XDesktop desktop(1024, 768);
  ASSERT_EQ(desktop.error(), "");
  TempDir dir;
  dir.Write("probe.py", kProbe);
  // No input file: the file-name dialog shows the program's cursor first;
  // ESC leaves it for the menu.
  std::string script = "python3 probe.py before; " KXCV_BINARY " --keys='ESC @text:menu.txt'; echo $? > R; "
                       "python3 probe.py after; sleep 30";
  pid_t xterm = fork();
  if (xterm == 0) {
    setenv("DISPLAY", desktop.name().c_str(), 1);
    if (chdir(dir.path().c_str()) != 0) _exit(126);
    execl("/usr/bin/xterm", "xterm", "-geometry", "80x25", "-e", "sh", "-c", script.c_str(), nullptr);
    _exit(127);
  }
  unsigned long window = desktop.WaitForWindow(xterm);
  ASSERT_NE(window, 0u);
  ASSERT_TRUE(WaitForFile(dir / "menu.txt", 30));
  RgbImage shot;
  int grey = 0, yellow = 0, all = 0;
  EXPECT_TRUE(desktop.WaitForShot(
      window,
      [&](const RgbImage& s) {
        grey = yellow = 0;
        all = s.width * s.height;
        for (int y = 0; y < s.height; ++y)
          for (int x = 0; x < s.width; ++x) {
            grey += Grey(s.at(x, y));
            yellow += Yellow(s.at(x, y));
          }
        return grey > all / 3;  // the faces
      },
      shot))
      << grey << " grey of " << all;
  EXPECT_LT(yellow, all / 100) << "yellow pixels";  // only f1 to f3 are yellow
  EXPECT_TRUE(desktop.Xdotool("windowfocus --sync " + std::to_string(window) + " key q"));
  ASSERT_TRUE(WaitForFile(dir / "R", 30));
  EXPECT_EQ(dir.Read("R"), "255\n");
  ASSERT_TRUE(WaitForFile(dir / "after", 30));
  std::string before = dir.Read("before");
  EXPECT_NE(before.find("$y"), std::string::npos) << before.substr(1);  // the terminal answered
  EXPECT_NE(before.find("$r"), std::string::npos) << before.substr(1);
  EXPECT_EQ(dir.Read("after"), before);
  kill(xterm, SIGTERM);
  waitpid(xterm, nullptr, 0);
}

}  // namespace
