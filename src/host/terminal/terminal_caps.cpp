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
  } else if (description.colours < 0) {
    // A description without colours (vt100): none are sent, whatever
    // COLORTERM says; reverse video and bold show what colours would.
    caps.depth = ColourDepth::None;
  } else if (colorterm == "truecolor" || colorterm == "24bit" || description.directColour ||
             description.colours >= (1 << 24)) {
    caps.depth = ColourDepth::TrueColour;
  } else if (description.colours >= 256) {
    caps.depth = ColourDepth::Colours256;
  } else if (description.colours >= 16) {
    caps.depth = ColourDepth::Colours16;
  } else {
    caps.depth = ColourDepth::Colours8;
  }
  return caps;
}

bool AsksForColours(const TerminalCaps& caps) {
  return caps.depth == ColourDepth::Colours8 || caps.depth == ColourDepth::Colours16;
}

TerminalCaps WithAnsweredColours(TerminalCaps caps, int colours) {
  if (!AsksForColours(caps)) return caps;
  if (colours >= (1 << 24)) caps.depth = ColourDepth::TrueColour;
  else if (colours >= 256) caps.depth = ColourDepth::Colours256;
  else if (colours >= 16) caps.depth = ColourDepth::Colours16;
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
