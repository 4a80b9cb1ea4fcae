#include "app/program_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc98/keyboard_bios.h"
#include "screen/test_machine.h"

namespace {

// What the screen held while the program waited for its key.
struct AtWait {
  bool waited = false;
  uint16_t directionCell = 0;  // (8, 3)
  uint16_t cornerCell = 0;     // (1, 2): a frame corner in the text look
  bool graphicOn = false;
  int drawPage = -1;
  bool cursorShown = true;
};

class ProgramEntryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetMachineAndApp();
    pc98::ResetKeyboard();
    pc98::SetKeyWaitHook([this] {
      const pc98::DisplayState& d = pc98::Display();
      seen.waited = true;
      seen.directionCell = CodeAt(8, 3);
      seen.cornerCell = CodeAt(1, 2);
      seen.graphicOn = d.graphicOn;
      seen.drawPage = d.drawPage;
      seen.cursorShown = d.cursorShown;
      pc98::PushKey(0x1C0D);
      return true;
    });
  }
  void TearDown() override { pc98::SetKeyWaitHook(nullptr); }
  int Run(std::vector<std::string> args) { return RunProgram(args); }
  AtWait seen;
};

TEST_F(ProgramEntryTest, GraphicLookByDefault) {
  EXPECT_EQ(Run({}), 255);
  ASSERT_TRUE(seen.waited);
  EXPECT_EQ(seen.directionCell, 'C');
  EXPECT_EQ(seen.cornerCell, 0x20);
  EXPECT_TRUE(seen.graphicOn);
  EXPECT_EQ(seen.drawPage, 0);
  EXPECT_FALSE(seen.cursorShown);
  // Handed back: blank cells, cursor at (1, 1) and shown, graphics off.
  const pc98::DisplayState& d = pc98::Display();
  EXPECT_FALSE(d.graphicOn);
  EXPECT_TRUE(d.cursorShown);
  EXPECT_EQ(d.cursorOffset, 0);
  EXPECT_EQ(CodeAt(8, 3), 0x20);
  EXPECT_TRUE(msdos::FunctionKeyLineShown());
}

TEST_F(ProgramEntryTest, TextLookWithSlashG) {
  EXPECT_EQ(Run({"/G"}), 255);
  ASSERT_TRUE(seen.waited);
  EXPECT_EQ(seen.directionCell, 'C');
  EXPECT_EQ(seen.cornerCell, 0x98);
  EXPECT_FALSE(seen.graphicOn);
}

TEST_F(ProgramEntryTest, KeepScreenDrawsOnPageOneAndLeavesTheCursorHidden) {
  EXPECT_EQ(Run({"/@"}), 255);
  EXPECT_EQ(seen.drawPage, 1);
  EXPECT_FALSE(pc98::Display().cursorShown);
  EXPECT_FALSE(msdos::FunctionKeyLineShown());
}

}  // namespace
