// Which picture the terminal display uses: block symbols or one of the
// graphics protocols, as asked or (--pixels=auto) as the terminal offers.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host/options.h"
#include "host/terminal/pixel_painter.h"

namespace host {

// What the environment says about the terminal (chafa's terminal
// database over TERM, TERM_PROGRAM and the like).
struct TerminalOffer {
  bool kitty = false, iterm2 = false, sixel = false;
  // Inside tmux or screen, which pass no graphics on unless told to.
  bool multiplexer = false;
  // A sixel picture keeps its 640 x 400 pixels whatever the cell size:
  // false when the terminal's pixel size is known and too small for it
  // (the picture would scroll the screen).
  bool sixelRoom = true;
};

TerminalOffer OfferOfEnvironment(char** environment);

// Whether the image fits a terminal of cols x rows cells and
// xPixels x yPixels pixels (0: not told) with the image's top-left at the
// 1-based cell (top, left).
bool SixelRoom(int cols, int rows, int xPixels, int yPixels, int top, int left);

// Whether a primary device-attributes answer (ESC [ ? 62 ; 4 ; ... c)
// lists sixel graphics (attribute 4); other answers may come before it.
bool AnswerOffersSixel(std::string_view answer);

// The protocol for `requested`; none means symbols. Auto: kitty or iTerm2
// or sixel where the environment names a terminal that has it, sixel
// where the terminal's answer offers it (and the picture has room),
// symbols in tmux or screen and whenever unsure.
std::optional<PixelProtocol> ChoosePixels(Pixels requested, const TerminalOffer& offer, std::string_view answer);

}  // namespace host
