#include "app/program_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_state.h"
#include "msdos/console.h"
#include "msdos/interrupt_vectors.h"
#include "pc98/display.h"
#include "pc98/keyboard_bios.h"
#include "screen/test_machine.h"
#include "support/scripted_keys.h"
#include "support/temp_dir.h"
#include "support/test_machine.h"

namespace {

// What the machine held while the program waited for its first key.
struct AtWait {
  bool waited = false;
  uint16_t directionCell = 0;  // (8, 3)
  uint16_t cornerCell = 0;     // (1, 2): a frame corner in the text look
  bool graphicOn = false;
  int drawPage = -1;
  bool cursorShown = true;
  bool hooksIn = false;
  bool breakChecking = true;
  int16_t currentCommand = 0;
};

class ProgramEntryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetMachineAndApp();
    BootTestMachine(dir_);
    dosBreak_ = pc98::VectorAt(0x23);
    dosStop_ = pc98::VectorAt(0x06);
    dir_.Write("KXmadd.DAT", "");  // the input of the start direction exists
  }
  // Runs the program; the first wait is looked at, then `keys` are typed.
  int Run(std::vector<std::string> args, std::vector<uint16_t> keys = {0x1051}) {
    ScriptedKeys script;
    script.Do([this] {
      const pc98::DisplayState& d = pc98::Display();
      seen.waited = true;
      seen.directionCell = CodeAt(8, 3);
      seen.cornerCell = CodeAt(1, 2);
      seen.graphicOn = d.graphicOn;
      seen.drawPage = d.drawPage;
      seen.cursorShown = d.cursorShown;
      seen.hooksIn = pc98::VectorAt(0x23) != dosBreak_ && pc98::VectorAt(0x06) != dosStop_;
      seen.breakChecking = msdos::BreakChecking();
      seen.currentCommand = App.CurrentCommand;
    });
    for (uint16_t key : keys) script.Key(key);
    int code = RunProgram(args);
    EXPECT_FALSE(script.RanOut());
    return code;
  }
  void ExpectHandedBack() {
    EXPECT_EQ(pc98::VectorAt(0x23), dosBreak_);
    EXPECT_EQ(pc98::VectorAt(0x06), dosStop_);
    EXPECT_FALSE(pc98::KeyWaiting());
  }
  TempDir dir_;
  pc98::FarPtr dosBreak_, dosStop_;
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
  EXPECT_TRUE(seen.hooksIn);
  EXPECT_FALSE(seen.breakChecking);
  EXPECT_EQ(seen.currentCommand, 2);  // eXec: the input exists
  // Handed back: blank cells, cursor at (1, 1) and shown, graphics off.
  const pc98::DisplayState& d = pc98::Display();
  EXPECT_FALSE(d.graphicOn);
  EXPECT_TRUE(d.cursorShown);
  EXPECT_EQ(d.cursorOffset, 0);
  EXPECT_EQ(CodeAt(8, 3), 0x20);
  EXPECT_TRUE(msdos::FunctionKeyLineShown());
  ExpectHandedBack();
}

TEST_F(ProgramEntryTest, TextLookWithSlashG) {
  EXPECT_EQ(Run({"/G"}), 255);
  ASSERT_TRUE(seen.waited);
  EXPECT_EQ(seen.directionCell, 'C');
  EXPECT_EQ(seen.cornerCell, 0x98);
  EXPECT_FALSE(seen.graphicOn);
  ExpectHandedBack();
}

TEST_F(ProgramEntryTest, KeepScreenDrawsOnPageOneAndLeavesTheCursorHidden) {
  EXPECT_EQ(Run({"/@"}), 255);
  EXPECT_EQ(seen.drawPage, 1);
  EXPECT_FALSE(pc98::Display().cursorShown);
  EXPECT_FALSE(msdos::FunctionKeyLineShown());
  ExpectHandedBack();
}

TEST_F(ProgramEntryTest, KeysTypedAheadAreDroppedAtTheEnd) {
  // Q ends the program; what was typed after it stays unread.
  int waits = 0;
  pc98::SetKeyWaitHook([&] {
    ++waits;
    for (uint16_t key : {0x1051, 0x1D61, 0x1C0D}) pc98::PushKey(key);
    return true;
  });
  EXPECT_EQ(RunProgram({}), 255);
  pc98::SetKeyWaitHook(nullptr);
  EXPECT_EQ(waits, 1);
  EXPECT_FALSE(pc98::KeyWaiting());
}

TEST_F(ProgramEntryTest, EveryEndOfTheMenuIsExit255) {
  const std::vector<std::vector<uint16_t>> cases = {
      {0x1051},          // Q
      {0x1071},          // q
      {0x001B, 0x1579},  // ESC, then yes to the Quit question
      {0x3420, 0x1C0D},  // space, then RETURN
  };
  for (const auto& keys : cases) {
    SetUp();
    EXPECT_EQ(Run({}, keys), 255) << keys[0];
    ExpectHandedBack();
  }
}

TEST_F(ProgramEntryTest, MissingInputStartsInTheFileDialog) {
  std::remove((dir_.path() + "/KXmadd.DAT").c_str());
  // The dialog is open on the input name at the first key; ESC leaves it
  // and the menu then has eXec highlighted; Q ends.
  EXPECT_EQ(Run({}, {0x001B, 0x1051}), 255);
  EXPECT_EQ(seen.currentCommand, 4);
}

TEST_F(ProgramEntryTest, ConversionThenTheQuitQuestion) {
  // One entry of address data: a separator and seven field lines.
  std::string entry = ";" + std::string(47, '-') + "\r\n";
  for (const char* field : {"r", "n", "p", "t", "u", "a", "o"}) entry += field + std::string(47, ' ') + "\r\n";
  dir_.Write("KXmadd.DAT", entry + "ADDRES_DAT_END:\r\n");
  ScriptedKeys script;
  int16_t afterRun = 0, afterNo = 0;
  script.Key(0x1C0D).Key(0x1579);  // RETURN on eXec, yes
  script.Do([&] { afterRun = App.CurrentCommand; }).Key(0x2E6E);  // no to the Quit question
  script.Do([&] { afterNo = App.CurrentCommand; }).Key(0x1051);
  const std::vector<std::string> args = {"/G"};
  EXPECT_EQ(RunProgram(args), 255);
  EXPECT_FALSE(script.RanOut());
  EXPECT_EQ(afterRun, 1);
  EXPECT_EQ(afterNo, 1);
  EXPECT_EQ(dir_.Read("KXmadd.K3"), "\"r\",\"n\",\"p\",\"t\",\"u\",\"a\",\"o\"\r\n");
  // The Quit question's box stood over the main screen.
  ASSERT_GE(script.Waits().size(), 3u);
  EXPECT_EQ(script.Wait(2).Text(30, 11, 9), "Quit Mode");
  // eXec was drawn plain before Quit was highlighted.
  EXPECT_EQ(script.Wait(2).Code(42, 2), 0x98);
  EXPECT_EQ(script.Wait(2).Code(33, 2), 0x9C);
  ExpectHandedBack();
}

TEST_F(ProgramEntryTest, FailedConversionEndsTheProgram) {
  dir_.Write("KXmadd.K3", "old\r\n");  // KXmadd.DAT is empty
  EXPECT_EQ(Run({}, {0x1C0D, 0x1579, 0x1C0D}), 255);
  EXPECT_EQ(dir_.Read("KXmadd.K3"), "old\r\n");
  ExpectHandedBack();
}

}  // namespace
