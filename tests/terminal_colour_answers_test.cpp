// kxcv in a pseudo-terminal that answers its colour queries as xterm with
// TERM=xterm does: a terminal that shows more colours than its description
// says gets them; one that answers only the device attributes, or nothing
// at all, gets its description's, and starts all the same.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "support/pty_run.h"
#include "support/temp_dir.h"

namespace {

constexpr const char* kColourQueries = "\x1bP+q636F6C6F7273\x1b\\\x1b]4;255;?\x1b\\";
constexpr const char* kAttributes = "\x1b[?1;2c";

TEST(TerminalColourAnswers, MoreColoursWhereTheTerminalAnswersSo) {
  enum Forms { Ansi8, Palette256, None };
  struct Case {
    const char* term;
    std::string answer;  // typed once the device attributes are asked
    bool asked;          // the colour queries went out
    Forms forms;
  };
  const Case cases[] = {
      {"xterm", std::string("\x1bP1+r636F6C6F7273=323536\x1b\\") + kAttributes, true, Palette256},
      {"xterm", std::string("\x1b]4;255;rgb:eeee/eeee/eeee\x1b\\") + kAttributes, true, Palette256},
      {"xterm", kAttributes, true, Ansi8},
      {"xterm", "", true, Ansi8},  // nothing at all: its 100 ms, then 8 colours
      {"xterm-256color", std::string("\x1bP1+r636F6C6F7273=3136\x1b\\") + kAttributes, false, Palette256},
      {"vt100", std::string("\x1bP1+r636F6C6F7273=323536\x1b\\") + kAttributes, false, None},
  };
  for (const Case& c : cases) {
    std::string name = std::string(c.term) + " answering " + (c.answer.empty() ? "nothing" : c.answer.substr(1, 20));
    TempDir dir;
    dir.Write("KXmadd.DAT", "");  // an input: the menu, not the file dialog, waits first
    PtyRun run(dir.path(), {"--pixels=symbols"}, {{"TERM", c.term}});
    ASSERT_TRUE(run.ReadUntilText("sequence", c.answer)) << name;
    size_t attributes = run.output.find("\x1b[c");
    size_t queries = run.output.find(kColourQueries);
    if (c.asked) {
      ASSERT_NE(attributes, std::string::npos) << name;
      EXPECT_EQ(queries + std::string(kColourQueries).size(), attributes) << name;  // just before it
    } else {
      EXPECT_EQ(queries, std::string::npos) << name;
    }
    bool palette = run.output.find("\x1b[38;5;") != std::string::npos;
    bool ansi = run.output.find("\x1b[37;40m") != std::string::npos || run.output.find("\x1b[30;47m") != std::string::npos;
    bool reverse = run.output.find("\x1b[0;7m") != std::string::npos;
    EXPECT_EQ(palette, c.forms == Palette256) << name;
    EXPECT_EQ(ansi, c.forms == Ansi8) << name;
    EXPECT_EQ(reverse, c.forms == None) << name;
    // The answers are no keys: q still ends the program at once.
    run.Type("q");
    EXPECT_EQ(run.Wait(), 255) << name;
  }
}

}  // namespace
