// kxcv in a real terminal (tmux) converting: CTRL+C and STOP (F12) typed
// during the run change nothing, and keys typed meanwhile wait for the
// question after it.
#include <gtest/gtest.h>

#include "support/address_files.h"
#include "support/kxcv_run.h"
#include "support/temp_dir.h"
#include "support/tmux_session.h"

namespace {

TEST(TerminalConversion, BreakKeysDuringTheRunAndKeysTypedAhead) {
  TempDir dir;
  std::vector<Entry> entries = SampleEntries(20000);
  dir.Write("KXmadd.DAT", DataFile(entries));
  TmuxSession tmux(dir.path(), std::string(KXCV_BINARY) + " /G; echo $? > R", 80, 25);
  std::string screen;
  ASSERT_TRUE(tmux.WaitForText("sequence", screen)) << screen;
  tmux.SendKeys("Enter");
  ASSERT_TRUE(tmux.WaitForText("Execute Mode", screen)) << screen;
  // Typed while it converts: CTRL+C and STOP are ignored (by the yes/no
  // box that follows, too), and n answers the Quit question once it is
  // asked.
  tmux.SendKeys("y");
  tmux.SendKeys("C-c");
  tmux.SendKeys("F12");
  tmux.SendKeys("n");
  ASSERT_TRUE(WaitForFile(dir / "KXmadd.K3", 120));
  // Back in the menu on Quit: q ends. Had n been lost, the box would still
  // wait and q would do nothing.
  auto noQuestion = [](const std::string& s) { return s.find("Quit Mode") == std::string::npos; };
  ASSERT_TRUE(tmux.WaitFor(noQuestion, screen, 120)) << screen;
  tmux.SendKeys("q");
  ASSERT_TRUE(WaitForFile(dir / "R", 30)) << tmux.Capture();
  EXPECT_EQ(dir.Read("R"), "255\n");
  EXPECT_EQ(dir.Read("KXmadd.K3"), CsvFile(entries));
}

}  // namespace
