#include "app/message_box.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "app/app_state.h"

namespace {

// Runs MessageBox with stderr caught; returns what it wrote.
std::string Caught(int style, int16_t& result) {
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  int saved = dup(2);
  dup2(fds[1], 2);
  result = MessageBox(0, 0, 0, "Quit Mode", "\x83\x74\x83\x40", style);
  dup2(saved, 2);
  close(saved);
  close(fds[1]);
  std::string out;
  char buffer[256];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<size_t>(n));
  close(fds[0]);
  return out;
}

TEST(MessageBox, BatchFormWritesTheBoxAndAnswersIt) {
  SetDefaults();
  App.BatchRun = 1;
  struct Case {
    int style;
    int16_t result;
  } cases[] = {{11, 1}, {1, 1}, {13, 1}, {12, 0x1C0D}, {15, 1}, {6, 0x1C0D}, {0, 0x1C0D}};
  for (const Case& c : cases) {
    int16_t result = 0;
    EXPECT_EQ(Caught(c.style, result), "Quit Mode: \xE3\x83\x95\xE3\x82\xA1\n") << c.style;
    EXPECT_EQ(result, c.result) << c.style;
  }
  App.BatchRun = 0;
  int16_t result = 0;
  EXPECT_EQ(Caught(12, result), "");  // the screen form prints nothing
}

}  // namespace
