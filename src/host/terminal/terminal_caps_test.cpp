#include "host/terminal/terminal_caps.h"

#include <gtest/gtest.h>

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
      {"vt100", "", -1, false, ColourDepth::Colours8},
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

TEST(TerminalCaps, AlternateScreenFromTheDescription) {
  EXPECT_TRUE(CapsFor("xterm-256color", "", {256, false, true}).alternateScreen);
  EXPECT_FALSE(CapsFor("linux", "", {8, false, false}).alternateScreen);
}

}  // namespace
}  // namespace host
