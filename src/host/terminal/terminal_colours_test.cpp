#include "host/terminal/terminal_colours.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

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
      {{170, 85, 0}, ColourDepth::LinuxConsole, "22;33", "43"},
      {{255, 85, 85}, ColourDepth::LinuxConsole, "1;31", "41"},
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

// The graphic look's greys (faces 102, shadows 51, highlights 187) and
// others: each the nearest grey the terminal has, to the eye.
TEST(TerminalColours, GreysBecomeTheNearestGrey) {
  struct Case {
    Rgb colour;
    ColourDepth depth;
    int fg, bg;
  };
  const Case cases[] = {
      {{102, 102, 102}, ColourDepth::Colours8, 0, 0},  // not yellow, 3, nearest in RGB
      {{51, 51, 51}, ColourDepth::Colours8, 0, 0},
      {{187, 187, 187}, ColourDepth::Colours8, 7, 7},
      {{255, 255, 255}, ColourDepth::Colours8, 7, 7},
      {{119, 119, 136}, ColourDepth::Colours8, 7, 7},  // tinted one level blue: a grey still, not blue
      {{102, 102, 102}, ColourDepth::Colours16, 8, 8},
      {{51, 51, 51}, ColourDepth::Colours16, 0, 0},
      {{187, 187, 187}, ColourDepth::Colours16, 7, 7},
      {{255, 255, 255}, ColourDepth::Colours16, 15, 15},
      {{136, 136, 119}, ColourDepth::Colours16, 8, 8},  // tinted yellow
      {{102, 102, 102}, ColourDepth::LinuxConsole, 8, 7},  // backgrounds have no bright black
      {{51, 51, 51}, ColourDepth::LinuxConsole, 8, 0},
      {{187, 187, 187}, ColourDepth::LinuxConsole, 7, 7},
      {{255, 255, 255}, ColourDepth::LinuxConsole, 15, 7},
      {{102, 102, 102}, ColourDepth::Colours256, 241, 241},
      {{51, 51, 51}, ColourDepth::Colours256, 236, 236},
      {{187, 187, 187}, ColourDepth::Colours256, 250, 250},
      {{119, 119, 136}, ColourDepth::Colours256, 243, 243},
      {{102, 102, 102}, ColourDepth::None, 0, 0},  // dark
      {{187, 187, 187}, ColourDepth::None, 7, 7},  // light
  };
  for (const Case& c : cases) {
    std::string what = std::to_string(int(c.depth)) + " " + std::to_string(c.colour.r) + "," +
                       std::to_string(c.colour.g) + "," + std::to_string(c.colour.b);
    EXPECT_EQ(NearestColour(c.colour, c.depth, true).index, c.fg) << what;
    EXPECT_EQ(NearestColour(c.colour, c.depth, false).index, c.bg) << what;
  }
}

// No grey, nor a grey tinted by one palette level, becomes a colour, at
// any depth, as a foreground or a background; nor does a character that
// would vanish into its background.
TEST(TerminalColours, NoGreyBecomesAColour) {
  auto grey = [](const TermColour& c) { return c.rgb.r == c.rgb.g && c.rgb.g == c.rgb.b; };
  const ColourDepth depths[] = {ColourDepth::Colours256, ColourDepth::Colours16, ColourDepth::Colours8,
                                ColourDepth::LinuxConsole, ColourDepth::None};
  for (ColourDepth depth : depths) {
    for (int v = 0; v < 256; ++v) {
      auto level = [&](int d) { return static_cast<uint8_t>(std::clamp(v + d, 0, 255)); };
      const Rgb greys[] = {{level(0), level(0), level(0)}, {level(0), level(0), level(17)},
                           {level(17), level(17), level(0)}, {level(0), level(17), level(0)}};
      for (Rgb c : greys) {
        for (bool foreground : {true, false})
          EXPECT_TRUE(grey(NearestColour(c, depth, foreground)))
              << int(depth) << " " << int(c.r) << "," << int(c.g) << "," << int(c.b) << " " << foreground;
      }
      // Text in any grey or colour over this grey.
      for (Rgb text : {greys[0], Rgb{255, 255, 0}, Rgb{0, 255, 255}, Rgb{205, 205, 0}, Rgb{255, 136, 136}}) {
        TermPen pen = PenFor(text, greys[0], true, depth);
        TermColour alone = NearestColour(text, depth, true);
        if (pen.fg != alone) {
          EXPECT_TRUE(grey(pen.fg)) << int(depth) << " " << v << " " << int(text.b);
        }
      }
    }
  }
}

TEST(TerminalColours, CharacterKeptApartFromItsBackground) {
  const Rgb white{255, 255, 255}, lightGrey{204, 204, 204}, black{};
  // White over light grey: one colour in 8, so the character takes the
  // next nearest; a drawing symbol may merge, equal colours stay equal.
  TermPen text = PenFor(white, lightGrey, true, ColourDepth::Colours8);
  EXPECT_EQ(text.bg.index, 7);
  EXPECT_EQ(text.fg.index, 0);  // the other grey, not the nearer yellow
  // Yellow over a darker yellow, both 3 in 8: the character takes a grey.
  TermPen yellow = PenFor({255, 255, 0}, {205, 205, 0}, true, ColourDepth::Colours8);
  EXPECT_EQ(yellow.bg.index, 3);
  EXPECT_TRUE(yellow.fg.index == 0 || yellow.fg.index == 7) << yellow.fg.index;
  // Two greys of a drawing symbol that look alike merge; a line that looks
  // clearly apart from its face (a shadow on the graphic look's face) takes
  // the other grey, the face keeping its own.
  TermPen symbol = PenFor({216, 216, 216}, lightGrey, false, ColourDepth::Colours8);
  EXPECT_EQ(symbol.fg.index, 7);
  EXPECT_EQ(symbol.bg.index, 7);
  TermPen shadow = PenFor({51, 51, 51}, {102, 102, 102}, false, ColourDepth::Colours8);
  EXPECT_EQ(shadow.fg.index, 7);
  EXPECT_EQ(shadow.bg.index, 0);
  TermPen inverse = PenFor({102, 102, 102}, {51, 51, 51}, false, ColourDepth::Colours8);
  EXPECT_EQ(inverse.fg.index, 0);
  EXPECT_EQ(inverse.bg.index, 7);
  TermPen highlight = PenFor({187, 187, 187}, {102, 102, 102}, false, ColourDepth::LinuxConsole);
  EXPECT_EQ(highlight.fg.index, 15);  // the face is the console's light grey: the highlight white
  EXPECT_EQ(highlight.bg.index, 7);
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

// Without colours: reverse video where the background is light, the
// character in the other level whatever its colour, bold for a coloured
// one; a symbol keeps its two levels, or is one.
TEST(TerminalColours, WithoutColoursReverseAndBold) {
  const Rgb white{255, 255, 255}, face{102, 102, 102}, light{187, 187, 187}, black{}, cyan{0, 255, 255};
  struct Case {
    Rgb fg, bg;
    bool legible;
    int fgLevel, bgLevel;
    bool bold;
    const char* sgr;
  };
  const Case cases[] = {
      {white, face, true, 7, 0, false, "\x1b[0m"},
      {face, white, true, 0, 7, false, "\x1b[0;7m"},  // a reversed cell
      {black, face, true, 7, 0, false, "\x1b[0m"},    // both dark: the character shows all the same
      {white, light, true, 0, 7, false, "\x1b[0;7m"},
      {cyan, face, true, 7, 0, true, "\x1b[0;1m"},
      {cyan, light, true, 0, 7, true, "\x1b[0;1;7m"},
      {light, face, false, 7, 0, false, "\x1b[0m"},   // a highlight line on a face
      {face, light, false, 0, 7, false, "\x1b[0;7m"},
      {black, face, false, 7, 0, false, "\x1b[0m"},   // a shadow on a face: a light line on the dark face
      {{85, 85, 85}, face, false, 0, 0, false, "\x1b[0m"},  // a shade of the face: one level
  };
  for (const Case& c : cases) {
    TermPen pen = PenFor(c.fg, c.bg, c.legible, ColourDepth::None);
    std::string what = std::to_string(c.fg.r) + " on " + std::to_string(c.bg.r) + (c.legible ? " text" : "");
    EXPECT_EQ(pen.fg.index, c.fgLevel) << what;
    EXPECT_EQ(pen.bg.index, c.bgLevel) << what;
    EXPECT_EQ(pen.bold, c.bold) << what;
    EXPECT_EQ(SgrForPen(nullptr, pen, ColourDepth::None), c.sgr) << what;
    EXPECT_EQ(SgrForPen(&pen, pen, ColourDepth::None), "") << what;
  }
}

TEST(TerminalColours, PenChangesOnlyWhatChanged) {
  TermPen a = PenFor({255, 255, 255}, {0, 0, 0}, true, ColourDepth::Colours16);
  TermPen b = PenFor({255, 255, 255}, {102, 102, 102}, true, ColourDepth::Colours16);
  TermPen c = PenFor({0, 255, 255}, {102, 102, 102}, true, ColourDepth::Colours16);
  EXPECT_EQ(SgrForPen(nullptr, a, ColourDepth::Colours16), "\x1b[97;40m");
  EXPECT_EQ(SgrForPen(&a, b, ColourDepth::Colours16), "\x1b[100m");
  EXPECT_EQ(SgrForPen(&b, c, ColourDepth::Colours16), "\x1b[96m");
  EXPECT_EQ(SgrForPen(&c, c, ColourDepth::Colours16), "");
}

}  // namespace
}  // namespace host
