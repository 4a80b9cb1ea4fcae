// The colours a terminal can show: 24-bit, the xterm 256, the 16 of the
// aixterm forms, the 8 of ANSI, the Linux console's 16 foreground and 8
// background colours, or none (reverse video and bold); each screen colour
// becomes the one nearest to the eye that the terminal has, a grey always
// a grey, written in the SGR form that terminal knows.
#pragma once

#include <string>

#include "host/picture/compositor.h"

namespace host {

enum class ColourDepth {
  TrueColour,    // 38;2;R;G;B
  Colours256,    // 38;5;N
  Colours16,     // 30-37 and 90-97, 40-47 and 100-107
  Colours8,      // 30-37, 40-47
  LinuxConsole,  // 1 or 22 with 30-37 (its bright colours are bold), 40-47
  None,          // no colours: 7 (reverse) where the background is light, 1 (bold) for coloured text
};

// A colour as the terminal shows it: an index into its palette, or the
// colour itself at 24 bits (index -1). Without colours, 0 is the
// terminal's dark and 7 its light.
struct TermColour {
  int index = -1;
  Rgb rgb{};
  bool operator==(const TermColour&) const = default;
};

// The terminal's colour nearest to `c`, as a foreground or background.
TermColour NearestColour(Rgb c, ColourDepth depth, bool foreground);

// A character's colours, kept apart when both would become the same
// terminal colour although they differ on the screen: the character stays
// legible with fewer colours, in a grey. A drawing symbol's too where its
// colours look clearly apart (the line takes the next colour, so that
// frames and rules stay); one of colours alike may become fg == bg.
// `bold` only without colours.
struct TermPen {
  TermColour fg, bg;
  bool bold = false;
  bool operator==(const TermPen&) const = default;
};
TermPen PenFor(Rgb fg, Rgb bg, bool legible, ColourDepth depth);

// Appends the SGR parameters (no CSI, no final `m`) that set the pen's
// foreground and/or background (not for ColourDepth::None).
void AppendSgrColour(std::string& out, bool foreground, const TermColour& c, ColourDepth depth);

// The whole SGR sequence that changes the terminal's pen from `before`
// (nullptr: unknown) to `pen`; empty when it is the same.
std::string SgrForPen(const TermPen* before, const TermPen& pen, ColourDepth depth);

// The xterm 256-colour index (16 to 255) nearest to a colour.
int Colour256(Rgb c);

}  // namespace host
