// kxcv in terminals of different kinds (TERM, COLORTERM), seen through the
// bytes it writes: only the colour forms each one knows, the way out of a
// terminal without an alternate screen, and no terminal named at all.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "support/kxcv_run.h"
#include "support/temp_dir.h"
#include "support/tmux_session.h"

namespace {

enum class Forms { Ansi8, Console, Palette256, Direct };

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
// counts the colours it sets.
std::string Unknown(const std::vector<std::string>& params, Forms forms, int& colours) {
  for (size_t i = 0; i < params.size(); ++i) {
    const std::string& p = params[i];
    if (p.empty() || p == "0" || p == "00" || p == "39" || p == "49") continue;
    int n = std::stoi(p);
    if ((n >= 30 && n <= 37) || (n >= 40 && n <= 47)) {
      if (forms == Forms::Ansi8 || forms == Forms::Console) {
        ++colours;
        continue;
      }
      return "an 8-colour form: " + p;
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
    EXPECT_GT(colours, 100) << name;  // the graphic look sets many colours
    // The console gets only the symbols its fonts carry; other terminals
    // the finer ones too.
    EXPECT_EQ(SymbolsTheConsoleLacks(bytes).empty(), c.forms == Forms::Console) << name;
    // The alternate screen where the terminal has one; the console has none.
    EXPECT_EQ(bytes.find("\x1b[?1049h") != std::string::npos, c.forms != Forms::Console) << name;
    // The shell's screen after the program: the alternate screen left, or
    // on the Linux console (which has none) the program's screen cleared.
    ASSERT_TRUE(tmux.WaitFor([](const std::string& s) { return s.find("sequence") == std::string::npos; }, screen))
        << name << "\n" << screen;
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
