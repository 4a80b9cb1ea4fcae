#include "host/terminal/terminal_frame.h"

#include <gtest/gtest.h>

#include <clocale>

#include "pc98/display.h"
#include "pc98/memory.h"

namespace host {
namespace {

class TerminalFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    std::setlocale(LC_ALL, "C.UTF-8");
    pc98::ResetMemory();
    for (uint16_t cell = 0; cell < 2000; ++cell) {
      pc98::PokeWord(pc98::kTextCodeSegment, static_cast<uint16_t>(cell * 2), 0x0020);
      pc98::PokeWord(pc98::kTextAttrSegment, static_cast<uint16_t>(cell * 2), 0x00E1);
    }
  }
  static void PutCell(int col, int row, uint16_t code, uint8_t attr) {
    uint16_t offset = static_cast<uint16_t>((row * 80 + col) * 2);
    pc98::PokeWord(pc98::kTextCodeSegment, offset, code);
    pc98::PokeWord(pc98::kTextAttrSegment, offset, attr);
  }
  TermFrame Build() { return BuildFrame(display, graphics); }
  pc98::DisplayState display;
  GraphicCells graphics;
};

TEST_F(TerminalFrame, TextCellsOverTheGraphicColour) {
  display.graphicOn = true;
  display.analogue = true;
  display.palette[0] = {0, 0, 15};
  PutCell(0, 0, 'A', 0xC1);       // yellow
  PutCell(1, 0, 'B', 0x45);       // red, reversed
  PutCell(2, 0, 'C', 0xC0);       // secret
  PutCell(3, 0, 0x0020, 0x25);    // a reversed space is a block of colour
  PutCell(4, 0, 0x2204, 0xE1);    // あ, both halves
  PutCell(5, 0, 0xA204, 0xE1);
  PutCell(7, 0, 0x2204, 0xE1);    // a left half alone
  TermFrame f = Build();
  const Rgb blue{0, 0, 255};
  EXPECT_EQ(f.at(0, 0), (TermCell{"A", {255, 255, 0}, blue}));
  EXPECT_EQ(f.at(1, 0), (TermCell{"B", blue, {255, 0, 0}}));
  EXPECT_EQ(f.at(2, 0), (TermCell{" ", blue, blue}));
  EXPECT_EQ(f.at(3, 0), (TermCell{" ", blue, {0, 0, 255}}));
  EXPECT_EQ(f.at(4, 0).text, "\u3042");
  EXPECT_EQ(f.at(5, 0).text, "");
  EXPECT_EQ(f.at(7, 0).text, " ");
  EXPECT_EQ(f.at(8, 0).text, " ");
}

TEST_F(TerminalFrame, TextCellTakesTheMostCommonColourUnderIt) {
  display.graphicOn = true;
  display.analogue = true;
  display.palette[0] = {6, 6, 6};    // grey
  display.palette[1] = {0, 15, 0};   // green
  for (int y = 0; y < 5; ++y) display.pages[0][0][y * 80] = 0xFF;  // 40 of 128 pixels green
  PutCell(0, 0, 'A', 0xE1);
  TermFrame f = Build();
  EXPECT_EQ(f.at(0, 0).bg, (Rgb{102, 102, 102}));  // not the mean, a lighter greenish grey
  for (int y = 5; y < 9; ++y) display.pages[0][0][y * 80] = 0xFF;  // now 72 green
  EXPECT_EQ(Build().at(0, 0).bg, (Rgb{0, 255, 0}));
}

TEST_F(TerminalFrame, CharacterOneColumnWideInTheTerminalGetsASpace) {
  PutCell(0, 0, 0x2108, 0xE1);  // JIS 2821: the line U+2500, narrow in a terminal
  PutCell(1, 0, 0xA108, 0xE1);
  TermFrame f = Build();
  EXPECT_EQ(f.at(0, 0).text, "\u2500 ");
  EXPECT_EQ(f.at(1, 0).text, "");
}

TEST_F(TerminalFrame, CursorAndItsShape) {
  display.cursorShown = true;
  display.cursorOffset = (2 * 80 + 5) * 2;
  display.cursorTop = 13;
  TermFrame f = Build();
  EXPECT_TRUE(f.cursorShown);
  EXPECT_EQ(f.cursorCol, 5);
  EXPECT_EQ(f.cursorRow, 2);
  EXPECT_TRUE(f.cursorShort);
  // xterm's description: cnorm and civis, Ss with 1 and 3.
  const CursorForms xterm{"\x1b[?25l", "\x1b[?12l\x1b[?25h", "\x1b[1 q", "\x1b[3 q"};
  std::string bytes = PaintFrame(nullptr, f, 1, 1, ColourDepth::TrueColour, xterm);
  EXPECT_NE(bytes.find("\x1b[?12l\x1b[?25h\x1b[3 q"), std::string::npos);  // blinking underline, after cnorm
  EXPECT_EQ(bytes.substr(bytes.size() - 6), "\x1b[3;6H");
  display.cursorTop = 0;
  TermFrame block = Build();
  bytes = PaintFrame(&f, block, 1, 1, ColourDepth::TrueColour, xterm);
  EXPECT_EQ(bytes, "\x1b[?12l\x1b[?25h\x1b[1 q\x1b[3;6H");  // blinking block
  display.cursorShown = false;
  TermFrame hidden = Build();
  EXPECT_EQ(PaintFrame(&f, hidden, 1, 1, ColourDepth::TrueColour, xterm), "\x1b[?25l");
  // A description that cannot set and reset the shape: the cursor keeps
  // its own, shown and hidden by DECTCEM.
  EXPECT_EQ(PaintFrame(&f, block, 1, 1, ColourDepth::TrueColour), "\x1b[?25h\x1b[3;6H");
  EXPECT_EQ(PaintFrame(&block, hidden, 1, 1, ColourDepth::TrueColour), "\x1b[?25l");
}

TEST_F(TerminalFrame, OnlyChangedCellsAreWritten) {
  TermFrame before = Build();
  std::string full = PaintFrame(nullptr, before, 3, 21, ColourDepth::TrueColour);
  EXPECT_EQ(full.substr(0, 7), "\x1b[3;21H");  // centred: the screen starts at (3, 21)
  EXPECT_EQ(std::count(full.begin(), full.end(), ' '), 2000);
  EXPECT_EQ(PaintFrame(&before, before, 3, 21, ColourDepth::TrueColour), "");

  PutCell(10, 4, 'x', 0xE1);
  PutCell(11, 4, 'y', 0xE1);
  PutCell(30, 4, 0x2204, 0xE1);
  PutCell(31, 4, 0xA204, 0xE1);
  std::string change = PaintFrame(&before, Build(), 3, 21, ColourDepth::TrueColour);
  EXPECT_EQ(change,
            "\x1b[7;31H\x1b[38;2;255;255;255;48;2;0;0;0mxy"
            "\x1b[7;51H\xE3\x81\x82");
}

TEST_F(TerminalFrame, WideCharacterReplacedByNarrowOnes) {
  PutCell(0, 0, 0x2204, 0xE1);
  PutCell(1, 0, 0xA204, 0xE1);
  TermFrame before = Build();
  PutCell(1, 0, 'z', 0xE1);  // the left half loses its right half
  TermFrame after = Build();
  EXPECT_EQ(after.at(0, 0).text, " ");
  std::string change = PaintFrame(&before, after, 1, 1, ColourDepth::TrueColour);
  EXPECT_EQ(change.substr(0, 6), "[1;1H");  // both columns written again
  EXPECT_EQ(change.substr(change.size() - 2), "mz");
  EXPECT_EQ(std::count(change.begin(), change.end(), ' '), 1);
}

TEST_F(TerminalFrame, Colours256) {
  EXPECT_EQ(Colour256({0, 0, 0}), 16);
  EXPECT_EQ(Colour256({255, 255, 255}), 231);
  EXPECT_EQ(Colour256({255, 0, 0}), 196);
  EXPECT_EQ(Colour256({0, 255, 255}), 51);
  EXPECT_EQ(Colour256({128, 128, 128}), 244);
  EXPECT_EQ(Colour256({102, 102, 102}), 241);
  PutCell(0, 0, 'A', 0xE1);
  TermFrame f = Build();
  std::string bytes = PaintFrame(nullptr, f, 1, 1, ColourDepth::Colours256);
  EXPECT_NE(bytes.find("\x1b[38;5;231;48;5;16m"), std::string::npos);
}

// Each depth writes its own colour forms; a character over a graphic colour
// the terminal cannot tell from the character's takes another colour.
TEST_F(TerminalFrame, ColoursByTheTerminalsDepth) {
  display.graphicOn = true;
  display.analogue = true;
  display.palette[0] = {12, 12, 12};  // light grey under everything
  PutCell(0, 0, 'A', 0xE1);           // white
  struct Case {
    ColourDepth depth;
    const char* pen;
  };
  const Case cases[] = {
      {ColourDepth::TrueColour, "\x1b[38;2;255;255;255;48;2;204;204;204mA"},
      {ColourDepth::Colours256, "\x1b[38;5;231;48;5;252mA"},
      {ColourDepth::Colours16, "\x1b[97;47mA"},
      {ColourDepth::Colours8, "\x1b[30;47mA"},  // white and light grey are both 47: black, a grey
      {ColourDepth::LinuxConsole, "\x1b[1;37;47mA"},
      {ColourDepth::None, "\x1b[0;7mA"},  // a light background: reverse video
  };
  TermFrame f = Build();
  for (const Case& c : cases) {
    std::string bytes = PaintFrame(nullptr, f, 1, 1, c.depth);
    EXPECT_EQ(bytes.substr(0, 6 + std::string(c.pen).size()), "\x1b[1;1H" + std::string(c.pen)) << int(c.depth);
  }
}

// Without colours, a symbol whose two colours are one level is a space,
// and every other cell's pen is reverse video or not, bold or not.
TEST_F(TerminalFrame, WithoutColoursSymbolsOfOneLevelAreSpaces) {
  display.graphicOn = true;
  display.analogue = true;
  display.palette[0] = {6, 6, 6};     // a face: dark
  display.palette[1] = {5, 5, 5};     // a shade of the face: dark too
  display.palette[2] = {11, 11, 11};  // a highlight: light
  for (int y = 0; y < 8; ++y) display.pages[0][0][y * 80] = 0xFF;      // cell (0, 0): half of it the shade
  for (int y = 0; y < 8; ++y) display.pages[0][1][y * 80 + 1] = 0xFF;  // cell (1, 0): a highlight's half
  PutCell(2, 0, 'A', 0xA1);  // cyan
  TermFrame f = Build();
  ASSERT_NE(f.at(0, 0).text, " ");
  ASSERT_NE(f.at(1, 0).text, " ");
  std::string bytes = PaintFrame(nullptr, f, 1, 1, ColourDepth::None);
  EXPECT_EQ(bytes.substr(0, 11), "\x1b[1;1H\x1b[0m ");  // the shade's cell
  size_t highlight = bytes.find(f.at(1, 0).text, 11);
  ASSERT_NE(highlight, std::string::npos);
  EXPECT_EQ(bytes.substr(highlight + f.at(1, 0).text.size(), 7), "\x1b[0;1mA");  // cyan: bold
  EXPECT_EQ(ShownCell(f.at(0, 0), ColourDepth::None).text, " ");
  EXPECT_EQ(ShownCell(f.at(1, 0), ColourDepth::None).text, f.at(1, 0).text);
  // Only reverse and bold: no colour parameter at all.
  for (size_t at = bytes.find("\x1b["); at != std::string::npos; at = bytes.find("\x1b[", at + 1)) {
    size_t end = bytes.find_first_not_of("0123456789;", at + 2);
    if (bytes[end] != 'm') continue;
    std::string params = bytes.substr(at + 2, end - at - 2);
    EXPECT_TRUE(params == "0" || params == "0;1" || params == "0;7" || params == "0;1;7") << params;
  }
}

TEST_F(TerminalFrame, GraphicsBecomeBlockSymbols) {
  display.graphicOn = true;
  display.analogue = true;
  display.palette[0] = {0, 0, 0};
  display.palette[1] = {15, 15, 15};
  // The top half of cell (0, 0) white: one upper half block, or its inverse.
  for (int y = 0; y < 8; ++y) display.pages[0][0][y * 80] = 0xFF;
  TermFrame f = Build();
  const TermCell& c = f.at(0, 0);
  bool upper = c.text == "\u2580" && c.fg == Rgb{255, 255, 255} && c.bg == Rgb{};
  bool lower = c.text == "\u2584" && c.fg == Rgb{} && c.bg == Rgb{255, 255, 255};
  EXPECT_TRUE(upper || lower) << c.text;
  EXPECT_EQ(f.at(1, 0), (TermCell{" ", {}, {}}));
}

// A frame kept from before, after a change of some bands, of the palette,
// of the page shown or of the graphic display, is the frame made afresh.
TEST_F(TerminalFrame, ChangedBandsAreChosenAgain) {
  display.graphicOn = true;
  display.analogue = true;
  display.palette[1] = {15, 15, 15};
  display.palette[2] = {0, 15, 0};
  for (int line : {0, 7, 79, 80, 95, 96, 399}) display.pages[0][0][line * 80 + line % 80] = 0x3C;
  Build();
  struct Change {
    const char* what;
    void (*apply)(pc98::DisplayState&);
  };
  const Change changes[] = {
      {"a band's first line", [](pc98::DisplayState& d) { d.pages[0][1][80 * 80 + 3] = 0xF0; }},
      {"the line before it", [](pc98::DisplayState& d) { d.pages[0][0][79 * 80 + 79] = 0x81; }},
      {"the last line", [](pc98::DisplayState& d) { d.pages[0][3][399 * 80] = 0xFF; }},
      {"the palette", [](pc98::DisplayState& d) { d.palette[1] = {15, 0, 0}; }},
      {"the page shown", [](pc98::DisplayState& d) {
         d.pages[1][0][200 * 80 + 40] = 0xAA;
         d.shownPage = 1;
       }},
      {"the graphic display off", [](pc98::DisplayState& d) { d.graphicOn = false; }},
  };
  for (const Change& c : changes) {
    c.apply(display);
    TermFrame kept = Build();
    GraphicCells fresh;
    EXPECT_TRUE(kept.cells == BuildFrame(display, fresh).cells) << c.what;
  }
}

}  // namespace
}  // namespace host
