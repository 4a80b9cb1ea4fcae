/*
 * Tests that the hooks replace the INT 23h and INT 06h vectors, put them back, and keep STOP and
 * CTRL+C from ending the program. The fixture notes both vectors before a test and counts program
 * ends. TearDown takes the hooks out, because the saved vectors outlive a test.
 */
#include "system/break_hooks.h"

#include <gtest/gtest.h>

#include "msdos/console.h"
#include "msdos/interrupt_vectors.h"
#include "pc98/keyboard_bios.h"
#include "screen/test_machine.h"

namespace {

class BreakHooks : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetMachineAndApp();
    ends = 0;
    msdos::SetProgramEndHook([this] { ++ends; });
    dosBreak = pc98::VectorAt(0x23);
    dosStop = pc98::VectorAt(0x06);
  }
  void TearDown() override {
    RemoveBreakHooks();
    // The lambda holds this, so it must be gone before the fixture is.
    msdos::SetProgramEndHook(nullptr);
  }
  int ends = 0;
  pc98::FarPtr dosBreak, dosStop;
};

TEST_F(BreakHooks, BothVectorsPointAtOneHandlerAndBreakCheckingIsOff) {
  msdos::SetBreakChecking(true);
  InstallBreakHooks();
  EXPECT_FALSE(msdos::BreakChecking());
  EXPECT_EQ(pc98::VectorAt(0x23), pc98::VectorAt(0x06));
  EXPECT_NE(pc98::VectorAt(0x23), dosBreak);
}

// Saving again would store the hook itself as the old vector, and removing would then not bring
// back the one DOS had.
TEST_F(BreakHooks, ASecondInstallKeepsTheFirstSavedVectors) {
  InstallBreakHooks();
  pc98::FarPtr hook = pc98::VectorAt(0x23);
  InstallBreakHooks();
  EXPECT_EQ(pc98::VectorAt(0x23), hook);
  RemoveBreakHooks();
  EXPECT_EQ(pc98::VectorAt(0x23), dosBreak);
  EXPECT_EQ(pc98::VectorAt(0x06), dosStop);
}

TEST_F(BreakHooks, RemoveGivesTheVectorsBackAndLeavesBreakCheckingOff) {
  msdos::SetBreakChecking(true);
  InstallBreakHooks();
  RemoveBreakHooks();
  EXPECT_EQ(pc98::VectorAt(0x23), dosBreak);
  EXPECT_EQ(pc98::VectorAt(0x06), dosStop);
  EXPECT_FALSE(msdos::BreakChecking());
  // A foreign vector is put in so that a second write of the old one would show.
  pc98::SetVectorAt(0x23, {0x4000, 0x0100});  // a second remove does nothing
  RemoveBreakHooks();
  EXPECT_EQ(pc98::VectorAt(0x23), (pc98::FarPtr{0x4000, 0x0100}));
}

TEST_F(BreakHooks, StopAndCtrlCEndTheProgramOnlyWithoutTheHooks) {
  struct Case {
    bool hooks;
    int ends;
  };
  for (const Case& c : {Case{false, 2}, Case{true, 0}}) {
    // Each round needs a fresh count, so the fixture's steps are run by hand. Without hooks STOP
    // and CTRL+C give one end each, hence 2.
    SetUp();
    if (c.hooks) InstallBreakHooks();
    pc98::PushKey(0x6000);  // STOP
    EXPECT_FALSE(pc98::KeyWaiting());
    pc98::PushKey(0x2E03);  // CTRL+C next in the buffer
    pc98::PushKey(0x1E61);
    msdos::PrintString("\x1b[>1h$");
    EXPECT_EQ(ends, c.ends) << c.hooks;
    uint16_t key = 0;
    ASSERT_TRUE(pc98::TakeKey(key));  // DOS took the CTRL+C out either way
    EXPECT_EQ(key, 0x1E61);
    TearDown();
  }
}

TEST_F(BreakHooks, OnlyACtrlCNextInTheBufferIsABreak) {
  pc98::PushKey(0x1E61);
  pc98::PushKey(0x2E03);
  msdos::PrintString("$");
  EXPECT_EQ(ends, 0);
  uint16_t key = 0;
  ASSERT_TRUE(pc98::TakeKey(key));
  EXPECT_EQ(key, 0x1E61);
  // With 0x1E61 taken out, CTRL+C is next, and the same call now counts an end.
  msdos::PrintString("$");
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(pc98::KeyWaiting());
}

}  // namespace
