#include "host/terminal/terminal_answers.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace host {
namespace {

// The queries go out before the device attributes; everything is read up
// to the attributes' final c, and not waited for past the time given.
TEST(TerminalAnswers, TheQueriesAndTheirAnswers) {
  int toTerminal[2], fromTerminal[2];
  ASSERT_EQ(pipe(toTerminal), 0);
  ASSERT_EQ(pipe(fromTerminal), 0);
  const std::string colours = "\x1bP1+r636F6C6F7273=323536\x1b\\";
  std::string answer = colours + "\x1b[?62;4;22c" + "typed";
  ASSERT_EQ(write(fromTerminal[1], answer.data(), answer.size()), static_cast<ssize_t>(answer.size()));
  EXPECT_EQ(AskTerminal(fromTerminal[0], toTerminal[1], kColourQueries, 100), colours + "\x1b[?62;4;22c");
  std::string sent(64, '\0');
  sent.resize(static_cast<size_t>(read(toTerminal[0], sent.data(), sent.size())));
  EXPECT_EQ(sent, std::string(kColourQueries) + "\x1b[c");
  // Typed keys but no answer in time.
  EXPECT_EQ(AskTerminal(fromTerminal[0], toTerminal[1], "", 20), "");
  sent.assign(64, '\0');
  sent.resize(static_cast<size_t>(read(toTerminal[0], sent.data(), sent.size())));
  EXPECT_EQ(sent, "\x1b[c");
  for (int fd : {toTerminal[0], toTerminal[1], fromTerminal[0], fromTerminal[1]}) close(fd);
}

TEST(TerminalAnswers, ColoursTheAnswersTellOf) {
  struct Case {
    const char* answers;
    int colours;
  };
  const Case cases[] = {
      {"\x1bP1+r636F6C6F7273=323536\x1b\\\x1b[?1;2c", 256},  // xterm
      {"\x1bP1+r636f6c6f7273=3136\x1b\\\x1b[?1;2c", 16},     // lower-case hex
      {"\x1bP1+r636F6C6F7273=3136373737323136\x1b\\", 16777216},
      {"\x1b]4;255;rgb:eeee/eeee/eeee\x1b\\\x1b[?62c", 256},  // the palette only
      {"\x1b]4;255;rgb:eeee/eeee/eeee\x07", 256},
      {"\x1bP1+r636F6C6F7273=3838\x1b\\\x1b]4;255;rgb:eeee/eeee/eeee\x07", 256},
      {"\x1bP1+r636F6C6F7273=3838\x1b\\", 88},
      {"\x1bP0+r636F6C6F7273\x1b\\\x1b[?1;2c", 0},  // not known
      {"\x1bP1+r436F=323536\x1b\\", 0},              // another capability
      {"\x1bP1+r636F6C6F7273=3X\x1b\\", 0},          // not a number
      {"\x1bP1+r636F6C6F7273=323536", 0},            // cut short
      {"\x1b]4;7;rgb:e5e5/e5e5/e5e5\x07", 0},        // colour 7 tells nothing
      {"\x1b[?1;2c", 0},
      {"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(AnsweredColours(c.answers), c.colours) << c.answers + 1;
}

}  // namespace
}  // namespace host
