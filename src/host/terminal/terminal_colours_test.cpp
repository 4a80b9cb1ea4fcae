#include "host/terminal/terminal_colours.h"

#include <gtest/gtest.h>

namespace host {
namespace {

std::string Sgr(Rgb c, ColourDepth depth, bool foreground) {
  std::string out;
  AppendSgrColour(out, foreground, NearestColour(c, depth, foreground), depth);
  return out;
}

TEST(TerminalColours, EachDepthInItsOwnForm) {
  struct Case {
    Rgb colour;
    ColourDepth depth;
    const char* fg;
    const char* bg;
  };
  const Case cases[] = {
      {{0, 255, 255}, ColourDepth::TrueColour, "38;2;0;255;255", "48;2;0;255;255"},
      {{0, 255, 255}, ColourDepth::Colours256, "38;5;51", "48;5;51"},
      {{0, 255, 255}, ColourDepth::Colours16, "96", "106"},  // bright cyan
      {{0, 255, 255}, ColourDepth::Colours8, "36", "46"},
      {{0, 255, 255}, ColourDepth::LinuxConsole, "1;36", "46"},  // no bright backgrounds
      {{0, 170, 170}, ColourDepth::LinuxConsole, "22;36", "46"},
      {{255, 255, 255}, ColourDepth::Colours16, "97", "107"},
      {{255, 255, 255}, ColourDepth::Colours8, "37", "47"},
      {{255, 255, 255}, ColourDepth::LinuxConsole, "1;37", "47"},
      {{0, 0, 0}, ColourDepth::Colours8, "30", "40"},
      {{0, 0, 0}, ColourDepth::LinuxConsole, "22;30", "40"},
      {{255, 0, 0}, ColourDepth::Colours16, "91", "101"},
      {{205, 0, 0}, ColourDepth::Colours16, "31", "41"},
      {{255, 0, 0}, ColourDepth::Colours8, "31", "41"},
      {{119, 119, 119}, ColourDepth::Colours16, "90", "100"},   // a mid grey: bright black
      {{119, 119, 119}, ColourDepth::LinuxConsole, "1;30", "47"},  // bg: light grey nearer than black
      {{34, 34, 34}, ColourDepth::Colours8, "30", "40"},
      {{0, 0, 255}, ColourDepth::Colours8, "34", "44"},
      {{255, 255, 0}, ColourDepth::LinuxConsole, "1;33", "43"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Sgr(c.colour, c.depth, true), c.fg) << int(c.depth) << " " << int(c.colour.r);
    EXPECT_EQ(Sgr(c.colour, c.depth, false), c.bg) << int(c.depth) << " " << int(c.colour.r);
  }
}

TEST(TerminalColours, NearestColourKnowsTheColourShown) {
  EXPECT_EQ(NearestColour({10, 20, 30}, ColourDepth::TrueColour, true), (TermColour{-1, {10, 20, 30}}));
  EXPECT_EQ(NearestColour({0, 255, 255}, ColourDepth::Colours256, true), (TermColour{51, {0, 255, 255}}));
  EXPECT_EQ(NearestColour({128, 128, 128}, ColourDepth::Colours256, true), (TermColour{244, {128, 128, 128}}));
  EXPECT_EQ(NearestColour({200, 90, 10}, ColourDepth::LinuxConsole, true), (TermColour{3, {170, 85, 0}}));
  EXPECT_EQ(NearestColour({255, 255, 255}, ColourDepth::Colours8, false), (TermColour{7, {229, 229, 229}}));
}

TEST(TerminalColours, CharacterKeptApartFromItsBackground) {
  const Rgb white{255, 255, 255}, lightGrey{204, 204, 204}, black{};
  // White over light grey: one colour in 8, so the character takes the
  // next nearest; a drawing symbol may merge, equal colours stay equal.
  TermPen text = PenFor(white, lightGrey, true, ColourDepth::Colours8);
  EXPECT_EQ(text.bg.index, 7);
  EXPECT_NE(text.fg.index, 7);
  TermPen symbol = PenFor(white, lightGrey, false, ColourDepth::Colours8);
  EXPECT_EQ(symbol.fg.index, 7);
  EXPECT_EQ(symbol.bg.index, 7);
  EXPECT_EQ(PenFor(white, white, true, ColourDepth::Colours8).fg.index, 7);
  // The Linux console: a bright foreground over the same dark background.
  TermPen console = PenFor(white, lightGrey, true, ColourDepth::LinuxConsole);
  EXPECT_EQ(console.bg.index, 7);
  EXPECT_EQ(console.fg.index, 15);
  TermPen near = PenFor({20, 20, 20}, black, true, ColourDepth::LinuxConsole);
  EXPECT_EQ(near.bg.index, 0);
  EXPECT_NE(near.fg.index, 0);
  // Colours the terminal tells apart are left as they are.
  EXPECT_EQ(PenFor(white, black, true, ColourDepth::Colours8), (TermPen{{7, {229, 229, 229}}, {0, {0, 0, 0}}}));
  EXPECT_EQ(PenFor(white, lightGrey, true, ColourDepth::TrueColour),
            (TermPen{{-1, white}, {-1, lightGrey}}));
}

}  // namespace
}  // namespace host
