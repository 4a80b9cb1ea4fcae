#include "host/terminal/terminal_caps.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <ncurses.h>
#include <term.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace host {
namespace {

TEST(TerminalCaps, ColoursFromTheDescriptionAndColorterm) {
  struct Case {
    const char* term;
    const char* colorterm;
    int colours;
    bool direct;
    ColourDepth depth;
  };
  const Case cases[] = {
      {"xterm", "", 8, false, ColourDepth::Colours8},
      {"xterm-16color", "", 16, false, ColourDepth::Colours16},
      {"screen-256color", "", 256, false, ColourDepth::Colours256},
      {"xterm-256color", "", 256, false, ColourDepth::Colours256},
      {"xterm-256color", "truecolor", 256, false, ColourDepth::TrueColour},
      {"xterm-256color", "24bit", 256, false, ColourDepth::TrueColour},
      {"xterm-256color", "yes", 256, false, ColourDepth::Colours256},
      {"tmux-256color", "", 256, true, ColourDepth::TrueColour},  // RGB or Tc
      {"xterm-direct", "", 1 << 24, false, ColourDepth::TrueColour},
      {"xterm", "truecolor", 8, false, ColourDepth::TrueColour},
      {"vt100", "", -1, false, ColourDepth::None},
      {"vt100", "truecolor", -1, false, ColourDepth::None},  // COLORTERM from another terminal
      {"linux", "", 8, false, ColourDepth::LinuxConsole},
      {"linux", "truecolor", 8, false, ColourDepth::LinuxConsole},
      {"linux-16color", "", 16, false, ColourDepth::LinuxConsole},
  };
  for (const Case& c : cases) {
    TerminalCaps caps = CapsFor(c.term, c.colorterm, {c.colours, c.direct, true});
    EXPECT_EQ(caps.depth, c.depth) << c.term << " COLORTERM=" << c.colorterm;
    EXPECT_EQ(caps.linuxConsole, c.depth == ColourDepth::LinuxConsole) << c.term;
  }
}

// A terminal that answers it has more colours than described gets them;
// one described with 256 or more, none, or as the console is not asked.
TEST(TerminalCaps, ColoursTheTerminalAnswers) {
  struct Case {
    ColourDepth described;
    int answered;
    bool asked;
    ColourDepth depth;
  };
  const Case cases[] = {
      {ColourDepth::Colours8, 256, true, ColourDepth::Colours256},
      {ColourDepth::Colours8, 88, true, ColourDepth::Colours16},
      {ColourDepth::Colours8, 16, true, ColourDepth::Colours16},
      {ColourDepth::Colours8, 0, true, ColourDepth::Colours8},  // no answer
      {ColourDepth::Colours8, 8, true, ColourDepth::Colours8},
      {ColourDepth::Colours16, 1 << 24, true, ColourDepth::TrueColour},
      {ColourDepth::Colours16, 8, true, ColourDepth::Colours16},  // never fewer than described
      {ColourDepth::Colours256, 16, false, ColourDepth::Colours256},
      {ColourDepth::TrueColour, 256, false, ColourDepth::TrueColour},
      {ColourDepth::None, 256, false, ColourDepth::None},
      {ColourDepth::LinuxConsole, 256, false, ColourDepth::LinuxConsole},
  };
  for (const Case& c : cases) {
    TerminalCaps caps;
    caps.depth = c.described;
    EXPECT_EQ(AsksForColours(caps), c.asked) << int(c.described);
    EXPECT_EQ(WithAnsweredColours(caps, c.answered).depth, c.depth) << int(c.described) << " " << c.answered;
  }
}

TEST(TerminalCaps, AlternateScreenFromTheDescription) {
  EXPECT_TRUE(CapsFor("xterm-256color", "", {256, false, true}).alternateScreen);
  EXPECT_FALSE(CapsFor("linux", "", {8, false, false}).alternateScreen);
}

// The descriptions installed on this system, read as the frontend reads
// them once ncurses has loaded one.
TEST(TerminalCaps, FromInstalledDescriptions) {
  struct Case {
    const char* term;
    ColourDepth depth;
    bool alternateScreen;
  };
  const Case cases[] = {
      {"xterm", ColourDepth::Colours8, true},
      {"xterm-256color", ColourDepth::Colours256, true},
      {"screen-256color", ColourDepth::Colours256, true},
      {"rxvt-unicode", ColourDepth::Colours16, true},  // 88 colours: the 16 forms are the ones it surely has
      {"linux", ColourDepth::LinuxConsole, false},
      {"vt100", ColourDepth::None, false},
      {"xterm-16color", ColourDepth::Colours16, true},
  };
  auto saved = [](const char* name) -> std::optional<std::string> {
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
  };
  std::optional<std::string> term = saved("TERM"), colorterm = saved("COLORTERM");
  unsetenv("COLORTERM");
  int fd = open("/dev/null", O_WRONLY);
  for (const Case& c : cases) {
    setenv("TERM", c.term, 1);
    int error = 0;
    ASSERT_EQ(setupterm(c.term, fd, &error), OK) << c.term;
    TerminalCaps caps = DetectTerminalCaps();
    del_curterm(cur_term);
    EXPECT_EQ(caps.depth, c.depth) << c.term;
    EXPECT_EQ(caps.alternateScreen, c.alternateScreen) << c.term;
    EXPECT_EQ(caps.linuxConsole, c.depth == ColourDepth::LinuxConsole) << c.term;
  }
  close(fd);
  if (term) setenv("TERM", term->c_str(), 1);
  else unsetenv("TERM");
  if (colorterm) setenv("COLORTERM", colorterm->c_str(), 1);
}

}  // namespace
}  // namespace host
