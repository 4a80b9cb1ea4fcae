#include "msdos/console.h"

#include <gtest/gtest.h>

#include "pc98/crt_bios.h"
#include "pc98/display.h"
#include "pc98/memory.h"

namespace msdos {
namespace {

class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pc98::ResetMemory();
    pc98::ResetDisplay();
    ResetConsole();
  }
  static bool TwentyLines() {
    return pc98::Peek(kDosWorkSegment, kConsoleLineMode) == 0 && (pc98::SenseCrtMode() & 1);
  }
};

TEST_F(ConsoleTest, EscapeSequences) {
  ASSERT_TRUE(FunctionKeyLineShown());
  ASSERT_FALSE(TwentyLines());
  PrintString("\x1b[>1h$");
  EXPECT_FALSE(FunctionKeyLineShown());
  PrintString("\x1b[>1l$");
  EXPECT_TRUE(FunctionKeyLineShown());
  PrintString("\x1b[>3h$");
  EXPECT_TRUE(TwentyLines());
  PrintString("\x1b[>3l$");
  EXPECT_FALSE(TwentyLines());
}

TEST_F(ConsoleTest, OutputEndsAtTheDollar) {
  PrintString("$\x1b[>1h");
  EXPECT_TRUE(FunctionKeyLineShown());
  PrintString("ab\x1b[>9h\x1b[>1h$\x1b[>1l");
  EXPECT_FALSE(FunctionKeyLineShown());
}

TEST_F(ConsoleTest, KeyAssignments) {
  EXPECT_EQ(ReadKeyAssignment(kKeyUp), (KeyRecord{0x0B}));
  EXPECT_EQ(ReadKeyAssignment(kKeyDown), (KeyRecord{0x0A}));
  SetKeyAssignment(kKeyUp, "\x1b[A");
  EXPECT_EQ(ReadKeyAssignment(kKeyUp), (KeyRecord{0x1B, '[', 'A', 0, 0, 0}));
  // Up to the first NUL, at most five bytes and the NUL.
  SetKeyAssignment(kKeyLeft, std::string_view("ab\0cd", 5));
  EXPECT_EQ(ReadKeyAssignment(kKeyLeft), (KeyRecord{'a', 'b', 0, 0, 0, 0}));
  SetKeyAssignment(kKeyRight, "abcdefgh");
  EXPECT_EQ(ReadKeyAssignment(kKeyRight), (KeyRecord{'a', 'b', 'c', 'd', 'e', 0}));
  SetKeyAssignment(0x400, "x");  // no such key: nothing happens
  EXPECT_EQ(ReadKeyAssignment(0x400), KeyRecord{});
}

TEST_F(ConsoleTest, CursorBytesAreTheSameAsInSegmentZero) {
  pc98::Poke(kDosWorkSegment, kConsoleCursorRow, 7);
  pc98::Poke(kDosWorkSegment, kConsoleCursorColumn, 9);
  EXPECT_EQ(pc98::Peek(0, 0x0710), 7);
  EXPECT_EQ(pc98::Peek(0, 0x071C), 9);
}

}  // namespace
}  // namespace msdos
