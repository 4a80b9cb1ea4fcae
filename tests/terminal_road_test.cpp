// The road of one conversion, typed into a real terminal (tmux) with the
// PC keys the README names, there and back, the screen read back as the
// user sees it and the terminal's modes as they were afterwards.
#include <gtest/gtest.h>

#include "support/address_files.h"
#include "support/screen_text.h"
#include "support/temp_dir.h"
#include "support/tmux_session.h"

namespace {

TEST(TerminalRoad, ConvertThereAndBackWithTheReadmesKeys) {
  TempDir dir;
  const std::vector<Entry> entries = SampleEntries(3);
  const std::string data = DataFile(entries);
  dir.Write("KXmadd.DAT", data);
  std::string command = "stty -a > B; exec 3<&0; " KXCV_BINARY
                        " /G <&3; echo $? > R; stty -a > A";
  TmuxSession tmux(dir.path(), command, 80, 25);
  std::string screen;
  ASSERT_TRUE(tmux.WaitForText("Edit sequence", screen)) << screen;

  // "VEz to CSV" with eXec highlighted: Enter asks, y converts, and the
  // Quit question follows at once.
  tmux.SendKeys("Enter");
  ASSERT_TRUE(tmux.WaitForText("Execute Mode", screen)) << screen;
  EXPECT_NE(screen.find("Yes or No?"), std::string::npos) << screen;
  tmux.SendKeys("y");
  ASSERT_TRUE(tmux.WaitForText("Quit Mode", screen)) << screen;
  EXPECT_EQ(dir.Read("KXmadd.K3"), CsvFile(entries));

  // No: back to the menu. F1 switches the direction, Left goes from Mode
  // to eXec, Enter and y convert the CSV back.
  tmux.SendKeys("n");
  ASSERT_TRUE(tmux.WaitFor([](const std::string& s) { return s.find("Quit Mode") == std::string::npos; },
                           screen))
      << screen;
  tmux.SendKeys("F1");
  ASSERT_TRUE(tmux.WaitFor(
      [](const std::string& s) {
        ScreenText cells = ParseTextSnapshot(s);
        return cells.rows.size() >= 8 && cells.At(32, 6, 12) == "A:\\KXmadd.K3";
      },
      screen))
      << screen;
  tmux.SendKeys("Left");
  tmux.SendKeys("Enter");
  ASSERT_TRUE(tmux.WaitForText("Execute Mode", screen)) << screen;
  tmux.SendKeys("y");
  ASSERT_TRUE(tmux.WaitForText("Quit Mode", screen)) << screen;
  EXPECT_EQ(dir.Read("KXmadd.DAT"), data);
  EXPECT_EQ(dir.Read("KXmadd.bak"), data);  // the file it replaced

  tmux.SendKeys("y");
  ASSERT_TRUE(WaitForFile(dir / "A")) << tmux.Capture();
  EXPECT_EQ(dir.Read("R"), "255\n");
  EXPECT_EQ(dir.Read("A"), dir.Read("B"));
}

}  // namespace
