// kxcv in terminals of different kinds (TERM, COLORTERM), seen through the
// bytes it writes: only the colour forms each one knows (none without
// colours), greys sent as greys, the cursor left as it was, the way out of
// a terminal without an alternate screen, and no terminal named at all.
#include <gtest/gtest.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <memory>
#include <regex>
#include <set>
#include <sstream>

#include "support/cell_terminal.h"
#include "support/kxcv_run.h"
#include "support/png_file.h"
#include "support/temp_dir.h"
#include "support/tmux_session.h"

namespace {

enum class Forms { Ansi8, Ansi16, Console, Palette256, Direct, NoColour };

// The SGR parameters in `bytes`, each sequence's split at ';' ("" for none).
std::vector<std::vector<std::string>> SgrSequences(const std::string& bytes) {
  std::vector<std::vector<std::string>> all;
  for (size_t at = bytes.find("\x1b["); at != std::string::npos; at = bytes.find("\x1b[", at + 2)) {
    size_t end = at + 2;
    while (end < bytes.size() && (std::isdigit(static_cast<unsigned char>(bytes[end])) || bytes[end] == ';')) ++end;
    if (end >= bytes.size() || bytes[end] != 'm') continue;
    std::vector<std::string> params;
    std::stringstream in(bytes.substr(at + 2, end - at - 2));
    for (std::string p; std::getline(in, p, ';');) params.push_back(p);
    all.push_back(params);
  }
  return all;
}

// Why a sequence uses a form `forms` does not know ("" when it does not);
// counts the colours it sets (without colours: the reverse video).
std::string Unknown(const std::vector<std::string>& params, Forms forms, int& colours) {
  for (size_t i = 0; i < params.size(); ++i) {
    const std::string& p = params[i];
    if (p.empty() || p == "0" || p == "00") continue;
    if (forms == Forms::NoColour) {
      if (p == "7") ++colours;
      if (p == "1" || p == "7") continue;
      return "parameter " + p + " without colours";
    }
    if (p == "39" || p == "49") continue;
    int n = std::stoi(p);
    if ((n >= 30 && n <= 37) || (n >= 40 && n <= 47)) {
      if (forms == Forms::Ansi8 || forms == Forms::Ansi16 || forms == Forms::Console) {
        ++colours;
        continue;
      }
      return "an 8-colour form: " + p;
    }
    if (((n >= 90 && n <= 97) || (n >= 100 && n <= 107)) && forms == Forms::Ansi16) {
      ++colours;
      continue;
    }
    if ((n == 1 || n == 22) && forms == Forms::Console) continue;  // the console's bright foregrounds
    if ((n == 38 || n == 48) && i + 1 < params.size()) {
      if (params[i + 1] == "5" && forms == Forms::Palette256 && i + 2 < params.size()) {
        i += 2;
        ++colours;
        continue;
      }
      if (params[i + 1] == "2" && forms == Forms::Direct && i + 4 < params.size()) {
        i += 4;
        ++colours;
        continue;
      }
    }
    return "parameter " + p + (i + 1 < params.size() ? ";" + params[i + 1] : "");
  }
  return "";
}

// The drawing symbols in `bytes` (UTF-8) that the Linux console's fonts do
// not carry: block elements other than the half and full blocks and shades,
// and anything from the legacy computing block (sextants, eighth lines).
std::set<char32_t> SymbolsTheConsoleLacks(const std::string& bytes) {
  static const std::set<char32_t> kConsoleBlocks = {0x2580, 0x2584, 0x2588, 0x258C, 0x2590, 0x2591, 0x2592, 0x2593};
  std::set<char32_t> lacking;
  for (size_t i = 0; i < bytes.size();) {
    auto b = static_cast<unsigned char>(bytes[i]);
    int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    char32_t c = n == 1 ? b : b & (0x7F >> n);
    for (int k = 1; k < n && i + k < bytes.size(); ++k) c = c << 6 | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
    i += static_cast<size_t>(n);
    if ((c >= 0x2580 && c <= 0x259F && !kConsoleBlocks.count(c)) || (c >= 0x1FB00 && c <= 0x1FBFF)) lacking.insert(c);
  }
  return lacking;
}

TEST(TerminalKinds, OnlyTheColourFormsTheTerminalKnows) {
  struct Case {
    const char* term;
    const char* colorterm;  // nullptr: not set
    Forms forms;
  };
  const Case cases[] = {
      {"xterm", nullptr, Forms::Ansi8},
      {"xterm-16color", nullptr, Forms::Ansi16},
      {"vt100", nullptr, Forms::NoColour},
      {"vt100", "truecolor", Forms::NoColour},
      {"screen-256color", nullptr, Forms::Palette256},
      {"linux", nullptr, Forms::Console},
      {"xterm-256color", nullptr, Forms::Palette256},
      {"xterm-256color", "truecolor", Forms::Direct},
  };
  for (const Case& c : cases) {
    std::string name = std::string(c.term) + (c.colorterm ? " COLORTERM=" + std::string(c.colorterm) : "");
    TempDir dir;
    dir.Write("KXmadd.DAT", "");  // an input: the menu, not the file dialog, waits first
    // kxcv starts once its output is piped, so that every byte is caught.
    std::string command = "export TERM=" + std::string(c.term) + "; unset COLORTERM; " +
                          (c.colorterm ? "export COLORTERM=" + std::string(c.colorterm) + "; " : "") +
                          "while [ ! -e GO ]; do sleep 0.05; done; " KXCV_BINARY "; echo $? > R";
    TmuxSession tmux(dir.path(), command, 80, 25);
    tmux.PipeOutput(dir / "out");
    dir.Write("GO", "");
    std::string screen;
    ASSERT_TRUE(tmux.WaitForText("sequence", screen)) << name << "\n" << screen;
    tmux.SendKeys("q");
    ASSERT_TRUE(WaitForFile(dir / "R")) << name;
    EXPECT_EQ(dir.Read("R"), "255\n") << name;
    std::string bytes = dir.Read("out");
    int colours = 0;
    std::set<std::string> unknown;
    for (const std::vector<std::string>& params : SgrSequences(bytes))
      if (std::string why = Unknown(params, c.forms, colours); !why.empty()) unknown.insert(why);
    EXPECT_TRUE(unknown.empty()) << name << ": " << *unknown.begin();
    EXPECT_GT(colours, c.forms == Forms::NoColour ? 10 : 100) << name;  // the graphic look sets many colours
    // The console gets only the symbols its fonts carry; other terminals
    // the finer ones too.
    EXPECT_EQ(SymbolsTheConsoleLacks(bytes).empty(), c.forms == Forms::Console) << name;
    // The alternate screen where the terminal has one; the console has none.
    bool alternate = c.forms != Forms::Console && c.forms != Forms::NoColour;  // vt100 has none either
    EXPECT_EQ(bytes.find("\x1b[?1049h") != std::string::npos, alternate) << name;
    // The shell's screen after the program: the alternate screen left, or
    // on the Linux console (which has none) the program's screen cleared.
    ASSERT_TRUE(tmux.WaitFor([](const std::string& s) { return s.find("sequence") == std::string::npos; }, screen))
        << name << "\n" << screen;
  }
}

// Starts kxcv (with `keys` first) in a pane of TERM=`term` once the pane's
// output is piped to dir/out, so that every byte is caught; its process id
// in dir/P, its exit status in dir/R.
std::unique_ptr<TmuxSession> StartPiped(const TempDir& dir, const std::string& term, const std::string& keys = "") {
  std::string command = "export TERM=" + term + "; unset COLORTERM; while [ ! -e GO ]; do sleep 0.05; done; " +
                        "exec 3<&0; " + KXCV_BINARY + (keys.empty() ? "" : " --keys='" + keys + "'") +
                        " <&3 & echo $! > P; wait $!; echo $? > R";
  auto tmux = std::make_unique<TmuxSession>(dir.path(), command, 80, 25);
  tmux->PipeOutput(dir / "out");
  dir.Write("GO", "");
  return tmux;
}

// What kxcv has written once it has written nothing more for a while.
std::string SettledOutput(const TempDir& dir) {
  std::string bytes = dir.Read("out");
  for (int i = 0; i < 100; ++i) {
    usleep(100000);
    std::string now = dir.Read("out");
    if (now == bytes && !now.empty()) break;
    bytes = now;
  }
  return bytes;
}

// Every cell that is grey on the PC-9801's screen (all its pixels grey:
// the graphic look's faces, bevels and rules, white text on them) is sent
// in the terminal's greys, foreground and background, never as a colour.
TEST(TerminalKinds, GreyCellsAreSentAsGreys) {
  std::setlocale(LC_ALL, "C.UTF-8");
  for (const char* term : {"xterm", "xterm-16color", "linux", "xterm-256color"}) {
    TempDir dir;
    dir.Write("KXmadd.DAT", "");  // an input: the menu, not the file dialog, waits first
    auto tmux = StartPiped(dir, term, "@png:shot.png");
    std::string screen;
    ASSERT_TRUE(WaitForFile(dir / "shot.png")) << term;
    ASSERT_TRUE(tmux->WaitForText("sequence", screen)) << term << "\n" << screen;
    CellTerminal terminal(80, 25);
    terminal.Feed(SettledOutput(dir));
    RgbImage shot = ReadPng(dir / "shot.png");
    ASSERT_TRUE(shot.ok()) << term;
    int greyCells = 0, colourCells = 0;
    for (int row = 0; row < 25; ++row) {
      for (int col = 0; col < 80; ++col) {
        bool grey = true;
        for (int y = 0; y < 16 && grey; ++y)
          for (int x = 0; x < 8 && grey; ++x) {
            RgbImage::Pixel p = shot.at(col * 8 + x, row * 16 + y);
            grey = p.r == p.g && p.g == p.b;
          }
        const TermCellSeen& cell = terminal.at(col, row);
        ASSERT_TRUE(cell.written) << term << " " << col << "," << row;
        bool sentGrey = IsTerminalGrey(cell.pen.fg, cell.pen.fgRgb) && IsTerminalGrey(cell.pen.bg, cell.pen.bgRgb);
        if (grey) {
          ++greyCells;
          EXPECT_TRUE(sentGrey) << term << ": cell " << col << "," << row << " '" << cell.text << "' fg "
                                << cell.pen.fg << " bg " << cell.pen.bg;
        } else if (!sentGrey) {
          ++colourCells;
        }
      }
    }
    EXPECT_GT(greyCells, 1500) << term;  // most of the main screen
    EXPECT_GT(colourCells, 20) << term;  // the lamps and the coloured text keep their colours
    tmux->SendKeys("q");
    ASSERT_TRUE(WaitForFile(dir / "R")) << term;
  }
}

// The cursor after kxcv as before it: shown again by the description's own
// cnorm (never made to blink by cvvis), and its shape set only through the
// description's Ss and then reset by its Se, whether or not the program
// showed its cursor (the file-name dialog does), also when a signal ends
// kxcv there; never DECSCUSR 0.
TEST(TerminalKinds, TheCursorAsItWasAfterTheEnd) {
  struct Case {
    const char* term;
    const char* show;   // cnorm, or DECTCEM where there is none
    const char* reset;  // Se; nullptr: no shapes
  };
  const Case cases[] = {
      {"xterm", "\x1b[?12l\x1b[?25h", "\x1b[2 q"},
      {"xterm-16color", "\x1b[?12l\x1b[?25h", "\x1b[2 q"},
      {"vt100", "\x1b[?25h", nullptr},
      {"linux", "\x1b[?25h\x1b[?0c", nullptr},
  };
  enum Way { Menu, Dialog, Killed };  // q in the menu; q after the dialog; killed in the dialog
  const std::regex shape("\x1b\\[[0-9]* q");
  for (const Case& c : cases) {
    for (Way way : {Menu, Dialog, Killed}) {
      bool dialog = way != Menu;
      std::string name = std::string(c.term) + (way == Menu     ? " from the menu"
                                                : way == Dialog ? " after the file-name dialog"
                                                                : " killed in the file-name dialog");
      TempDir dir;
      if (!dialog) dir.Write("KXmadd.DAT", "");  // without an input the dialog comes first, its cursor shown
      auto tmux = StartPiped(dir, c.term);
      std::string screen;
      ASSERT_TRUE(tmux->WaitForText("sequence", screen)) << name << "\n" << screen;
      if (dialog) {
        ASSERT_TRUE(tmux->WaitFor([&](const std::string&) { return tmux->Format("#{cursor_flag}") == "1"; }, screen))
            << name;
      }
      if (way == Dialog) {
        tmux->SendKeys("Escape");  // back to the menu
        ASSERT_TRUE(tmux->WaitFor([&](const std::string&) { return tmux->Format("#{cursor_flag}") == "0"; }, screen))
            << name;
      }
      if (way == Killed) ASSERT_EQ(std::system(("kill -TERM " + dir.Read("P")).c_str()), 0) << name;
      else tmux->SendKeys("q");
      ASSERT_TRUE(WaitForFile(dir / "R")) << name;
      EXPECT_EQ(dir.Read("R"), way == Killed ? "143\n" : "255\n") << name;
      std::string bytes = SettledOutput(dir);
      std::vector<std::string> shapes;
      for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), shape); it != std::sregex_iterator(); ++it)
        shapes.push_back(it->str());
      if (!c.reset || !dialog) {
        EXPECT_TRUE(shapes.empty()) << name << ": " << shapes.front().substr(1);
      } else {
        ASSERT_GE(shapes.size(), 2u) << name;
        EXPECT_NE(shapes.front(), c.reset) << name;  // the program's blinking shape
        EXPECT_EQ(shapes.back(), c.reset) << name;
      }
      EXPECT_EQ(bytes.find("\x1b[0 q"), std::string::npos) << name;
      EXPECT_EQ(bytes.find("\x1b[?12;25h"), std::string::npos) << name;  // cvvis: a blinking cursor
      size_t shown = bytes.rfind(c.show), hidden = bytes.rfind("\x1b[?25l");
      ASSERT_NE(shown, std::string::npos) << name;
      EXPECT_TRUE(hidden == std::string::npos || hidden < shown) << name;
      EXPECT_EQ(tmux->Format("#{cursor_flag}"), "1") << name;
    }
  }
}

TEST(TerminalKinds, WithoutTermIsExitFour) {
  for (const char* unset : {"unset TERM", "TERM="}) {
    TempDir dir;
    dir.Write("KXmadd.DAT", "");
    TmuxSession tmux(dir.path(), std::string(unset) + "; " KXCV_BINARY " 2> E; echo $? > R", 80, 25);
    ASSERT_TRUE(WaitForFile(dir / "R")) << unset << tmux.Capture();
    EXPECT_EQ(dir.Read("R"), "4\n") << unset;
    EXPECT_EQ(dir.Read("E"), "kxcv: TERM is not set\n") << unset;
  }
}

}  // namespace
