// What the terminal offers the display: its colours, whether it is the
// Linux console (whose fonts carry few symbols), and whether it has an
// alternate screen to leave on the way out. Read from TERM, COLORTERM and
// the terminal's description, and where these say fewer than 256 colours,
// from the terminal's own answer.
#pragma once

#include <string_view>

#include "host/terminal/terminal_colours.h"

namespace host {

struct TerminalCaps {
  ColourDepth depth = ColourDepth::Colours256;
  // The Linux console: 16 colours, and only the symbols its fonts carry
  // (half and full blocks, shades, box drawing).
  bool linuxConsole = false;
  // Without one, the screen is cleared on the way out instead.
  bool alternateScreen = true;
};

// The description's facts: `colours` is its `colors` number (negative when
// it has none), `directColour` its RGB or Tc flag.
struct TerminalDescription {
  int colours = -1;
  bool directColour = false;
  bool alternateScreen = false;  // smcup and rmcup
};

TerminalCaps CapsFor(std::string_view term, std::string_view colorterm, const TerminalDescription& description);

// Whether to ask the terminal how many colours it has: its description
// names some, fewer than 256 (the Linux console's are its own).
bool AsksForColours(const TerminalCaps& caps);

// The caps with the colours the terminal answered that it has
// (terminal_answers.h), where they are more than described.
TerminalCaps WithAnsweredColours(TerminalCaps caps, int colours);

// The caps of the terminal ncurses has set up (after newterm), with TERM
// and COLORTERM from the environment.
TerminalCaps DetectTerminalCaps();

}  // namespace host
