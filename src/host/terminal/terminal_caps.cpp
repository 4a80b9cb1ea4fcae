#include "host/terminal/terminal_caps.h"

#include <ncurses.h>
#include <term.h>

#include <cstdlib>

namespace host {
namespace {

bool HasString(const char* capability) {
  const char* s = tigetstr(const_cast<char*>(capability));
  return s && s != reinterpret_cast<char*>(-1) && *s;
}

}  // namespace

TerminalCaps CapsFor(std::string_view term, std::string_view colorterm, const TerminalDescription& description) {
  TerminalCaps caps;
  caps.alternateScreen = description.alternateScreen;
  caps.linuxConsole = term == "linux" || term.starts_with("linux-");
  if (caps.linuxConsole) {
    // Its own colour forms; COLORTERM may come from another terminal
    // (a session started elsewhere), the console has these 16 whatever it says.
    caps.depth = ColourDepth::LinuxConsole;
  } else if (colorterm == "truecolor" || colorterm == "24bit" || description.directColour ||
             description.colours >= (1 << 24)) {
    caps.depth = ColourDepth::TrueColour;
  } else if (description.colours >= 256) {
    caps.depth = ColourDepth::Colours256;
  } else if (description.colours >= 16) {
    caps.depth = ColourDepth::Colours16;
  } else {
    // 8 colours, and the least for a terminal that names none: the ANSI
    // colours are what nearly every terminal shows, and the others ignore them.
    caps.depth = ColourDepth::Colours8;
  }
  return caps;
}

TerminalCaps DetectTerminalCaps() {
  TerminalDescription description;
  description.colours = tigetnum(const_cast<char*>("colors"));
  description.directColour = tigetflag(const_cast<char*>("RGB")) > 0 || tigetflag(const_cast<char*>("Tc")) > 0;
  description.alternateScreen = HasString("smcup") && HasString("rmcup");
  const char* term = std::getenv("TERM");
  const char* colorterm = std::getenv("COLORTERM");
  return CapsFor(term ? term : "", colorterm ? colorterm : "", description);
}

}  // namespace host
