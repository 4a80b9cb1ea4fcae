/*
 * Checks the start-up and shutdown steps against the machine model, first singly and then as whole
 * sessions. The fixture resets the machine and gives the cursor keys user assignments that differ
 * from the program's. The session tests paint the planes, call SetUpDisplay, RestoreDisplay and
 * RestoreConsole in that order, and read back display state, pixels, text cells and keys. They
 * cover the default settings, KeepScreen, and running without graphic frames.
 */
#include "screen/display_setup.h"

#include <gtest/gtest.h>

#include <memory>

#include "msdos/console.h"
#include "pc98/crt_bios.h"
#include "pc98/ports.h"
#include "screen/display_session.h"
#include "screen/graphic_plane.h"
#include "screen/test_machine.h"
#include "screen/text_screen.h"

namespace {

class DisplaySetupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetMachineAndApp();
    // Assignments the user made before the program: told apart from ours.
    msdos::SetKeyAssignment(msdos::kKeyUp, "\x1b[A");
    msdos::SetKeyAssignment(msdos::kKeyLeft, "\x1b[D");
    msdos::SetKeyAssignment(msdos::kKeyRight, "\x1b[C");
    msdos::SetKeyAssignment(msdos::kKeyDown, "\x1b[B");
  }
  // Pads with zeros to a full record, because whole records are compared: "\x0B" here equals the
  // program's two bytes 0Bh, 00h. The bytes must fit in the record.
  static msdos::KeyRecord Record(std::string_view bytes) {
    msdos::KeyRecord r{};
    for (size_t i = 0; i < bytes.size(); ++i) r[i] = static_cast<uint8_t>(bytes[i]);
    return r;
  }
  static void ExpectUserKeys() {
    EXPECT_EQ(msdos::ReadKeyAssignment(msdos::kKeyUp), Record("\x1b[A"));
    EXPECT_EQ(msdos::ReadKeyAssignment(msdos::kKeyLeft), Record("\x1b[D"));
    EXPECT_EQ(msdos::ReadKeyAssignment(msdos::kKeyRight), Record("\x1b[C"));
    EXPECT_EQ(msdos::ReadKeyAssignment(msdos::kKeyDown), Record("\x1b[B"));
  }
  static void ExpectProgramKeys() {
    EXPECT_EQ(msdos::ReadKeyAssignment(msdos::kKeyUp), Record("\x0B"));
    EXPECT_EQ(msdos::ReadKeyAssignment(msdos::kKeyLeft), Record("\x08"));
    EXPECT_EQ(msdos::ReadKeyAssignment(msdos::kKeyRight), Record("\x0C"));
    EXPECT_EQ(msdos::ReadKeyAssignment(msdos::kKeyDown), Record("\x0A"));
  }
  // Bit 0 of the CRT mode byte is set in 20-line mode.
  static bool TwentyLines() { return pc98::SenseCrtMode() & 1; }
  static void ExpectBlankText() {
    for (int row = 1; row <= 25; ++row)
      for (int col = 1; col <= 80; ++col) {
        // The assertion ends this helper at the first wrong cell, so a bad screen gives one
        // failure and not up to 2000; the calling test goes on.
        ASSERT_EQ(CodeAt(col, row), 0x20);
        ASSERT_EQ(AttrAt(col, row), 0xE1);
      }
  }
};

TEST_F(DisplaySetupTest, TwentyLineConsoleIsBroughtTo25AndBack) {
  msdos::PrintString("\x1b[>3h$");
  // Proves the starting point: without 20 lines here the checks after SetupTextMode would pass
  // even if it did nothing.
  ASSERT_TRUE(TwentyLines());
  SetupTextMode();
  EXPECT_FALSE(TwentyLines());
  EXPECT_EQ(pc98::Peek(msdos::kDosWorkSegment, msdos::kConsoleLineMode), 1);
  EXPECT_EQ(pc98::Peek(0, pc98::kRasterLinesByte), 15);
  RestoreTextMode();
  EXPECT_TRUE(TwentyLines());
  EXPECT_EQ(pc98::Peek(msdos::kDosWorkSegment, msdos::kConsoleLineMode), 0);
}

TEST_F(DisplaySetupTest, TwentyFiveLineConsoleStaysSo) {
  SetupTextMode();
  EXPECT_FALSE(TwentyLines());
  // On the path without a CRT extension, this clear bit is what keeps RestoreTextMode from sending
  // the 20-line sequence.
  EXPECT_EQ(SavedCrtMode() & 1, 0);
  RestoreTextMode();
  EXPECT_FALSE(TwentyLines());
}

TEST_F(DisplaySetupTest, SaveAndRestoreCursorKeys) {
  SaveCursorKeys();
  ExpectProgramKeys();
  RestoreCursorKeys();
  ExpectUserKeys();
}

TEST_F(DisplaySetupTest, FunctionKeyLine) {
  ShowFunctionKeyLine(0);
  EXPECT_FALSE(msdos::FunctionKeyLineShown());
  ShowFunctionKeyLine(1);
  EXPECT_TRUE(msdos::FunctionKeyLineShown());
}

TEST_F(DisplaySetupTest, StartAndEndWithoutKeepScreen) {
  FillBox(0, 0, 639, 399, 0);
  pc98::Out(0xA6, 1);
  FillBox(0, 0, 639, 399, 4);  // something on page 1 beforehand
  pc98::Out(0xA6, 0);
  PutText(1, 1, "old");
  SetUpDisplay();
  // A reference to the live state, so the checks after RestoreDisplay see its changes through the
  // same name.
  const pc98::DisplayState& d = pc98::Display();
  EXPECT_TRUE(d.graphicOn);
  EXPECT_TRUE(d.analogue);
  EXPECT_EQ(d.drawPage, 0);
  EXPECT_EQ(d.shownPage, 0);
  EXPECT_EQ(d.graphicMode, 0xC0);
  EXPECT_EQ(CountAllPixels(0, 0), 640 * 400);
  // InitGraphicScreen makes entry 0 black, so a red level of 6 shows that SetAppPalette ran after
  // it. Green 14 is the level SetAppPalette gives the title slot.
  EXPECT_EQ(d.palette[0].red, 6);
  EXPECT_EQ(d.palette[11].green, 14);
  EXPECT_FALSE(d.cursorShown);
  EXPECT_FALSE(msdos::FunctionKeyLineShown());
  ExpectProgramKeys();
  ExpectBlankText();

  // Leaves pixels, text and a moved cursor behind, so that the shutdown steps have something to
  // undo.
  FillBox(10, 10, 100, 100, 7);
  PutText(1, 1, "drawn");
  SetCursorPos(30, 12);
  RestoreDisplay();
  RestoreConsole();
  ExpectBlankText();
  EXPECT_FALSE(d.graphicOn);
  EXPECT_FALSE(d.analogue);
  EXPECT_EQ(d.drawPage, 0);
  EXPECT_EQ(d.shownPage, 0);
  EXPECT_EQ(CountAllPixels(0, 0), 640 * 400);
  // The registers in port order: A8h, AAh, ACh, AEh.
  EXPECT_EQ(d.digital, (std::array<uint8_t, 4>{0x37, 0x15, 0x26, 0x04}));
  for (int i = 0; i < 16; ++i) {
    int c = i % 8;
    // The analogue levels stay stored after the switch to digital mode, so they can still be read
    // here.
    EXPECT_EQ(d.palette[i].red, c & 4 ? 15 : 0) << i;
    EXPECT_EQ(d.palette[i].green, c & 2 ? 15 : 0) << i;
    EXPECT_EQ(d.palette[i].blue, c & 1 ? 15 : 0) << i;
  }
  EXPECT_TRUE(d.cursorShown);
  EXPECT_EQ(d.cursorOffset, 0);
  EXPECT_EQ(pc98::Peek(0, 0x0710), 0);
  EXPECT_EQ(pc98::Peek(0, 0x071C), 0);
  EXPECT_TRUE(msdos::FunctionKeyLineShown());
  ExpectUserKeys();
}

TEST_F(DisplaySetupTest, KeepScreenDrawsOnPageOneAndNeverTouchesPageZero) {
  App.KeepScreen = 1;
  pc98::Out(0xA6, 0);
  FillBox(0, 0, 639, 399, 4);  // what page 0 shows before the program
  pc98::Out(0xA6, 1);
  // Page 1 gets another colour than page 0, so a clear or a drawing step on the wrong page shows
  // in the pixel counts.
  FillBox(0, 0, 639, 399, 5);
  SetUpDisplay();
  const pc98::DisplayState& d = pc98::Display();
  EXPECT_EQ(d.drawPage, 1);
  EXPECT_EQ(d.shownPage, 1);
  EXPECT_EQ(CountAllPixels(0, 1), 640 * 400);
  FillBox(0, 0, 50, 50, 6);
  RestoreDisplay();
  RestoreConsole();
  // Page 0 still holds colour 4 in all its pixels, while page 1 was cleared, drawn on and cleared
  // again.
  EXPECT_EQ(CountAllPixels(4, 0), 640 * 400);
  EXPECT_EQ(CountAllPixels(0, 1), 640 * 400);
  EXPECT_EQ(d.drawPage, 1);
  EXPECT_EQ(d.shownPage, 1);
  EXPECT_TRUE(d.analogue);
  EXPECT_FALSE(d.graphicOn);
  EXPECT_EQ(d.palette[6].red, 15);  // as SetAppPalette left it
  // With KeepScreen, RestoreConsole returns at once, so the cursor and function-key line stay
  // hidden and the cursor keys keep the program's codes.
  EXPECT_FALSE(d.cursorShown);
  EXPECT_EQ(d.cursorOffset, 0);
  EXPECT_FALSE(msdos::FunctionKeyLineShown());
  ExpectProgramKeys();
  ExpectBlankText();
}

TEST_F(DisplaySetupTest, WithoutGraphicFramesNoGraphicCall) {
  App.GraphicFrames = 0;
  FillBox(0, 0, 639, 399, 3);
  // A copy and not a reference: the live state compared with itself would be equal whatever the
  // calls did.
  auto saved = std::make_unique<pc98::DisplayState>(pc98::Display());
  const pc98::DisplayState& before = *saved;
  SetUpDisplay();
  RestoreDisplay();
  RestoreConsole();
  const pc98::DisplayState& d = pc98::Display();
  EXPECT_EQ(d.graphicOn, before.graphicOn);
  EXPECT_EQ(d.analogue, before.analogue);
  EXPECT_EQ(d.graphicMode, before.graphicMode);
  EXPECT_EQ(d.pages, before.pages);
  EXPECT_EQ(d.digital, before.digital);
  // The keys, the cursor and the text cells are handled without regard to GraphicFrames, so they
  // go through the full round trip here too.
  ExpectUserKeys();
  EXPECT_TRUE(d.cursorShown);
  ExpectBlankText();
}

}  // namespace
