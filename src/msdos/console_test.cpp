#include "msdos/console.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc98/crt_bios.h"
#include "pc98/display.h"
#include "pc98/keyboard_bios.h"
#include "pc98/memory.h"
#include "pc98/ports.h"

namespace msdos {
namespace {

class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pc98::ResetMemory();
    pc98::ResetDisplay();
    ResetConsole();
    pc98::ResetKeyboard();
    handOvers = 0;
    pc98::SetKeyWaitHook([this] {
      ++handOvers;
      return true;
    });
    pc98::SetNoMoreKeysHook(nullptr);
  }
  void TearDown() override { pc98::SetKeyWaitHook(nullptr); }
  // The console characters there are, up to the first none.
  static std::string ReadAll() {
    std::string got;
    uint8_t c;
    while (ReadConsoleChar(c)) got += static_cast<char>(c);
    return got;
  }
  int handOvers = 0;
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

TEST_F(ConsoleTest, AssignedStringsComeOneBytePerCall) {
  struct Case {
    uint16_t key;
    std::string bytes;
  };
  for (const Case& c : std::vector<Case>{{0x6200, "\x1bS"},  // f1
                                         {0x6B00, "\x1bZ"},  // f10
                                         {0x3A00, "\x0b"},   // up
                                         {0x3E00, "\x1a"},   // HOME/CLR
                                         {0x3F00, ""},        // HELP: nothing assigned at start
                                         {0x1E61, "a"},       // a character key
                                         {0x3000, ""}}) {     // no character, no assignment
    SetUp();
    pc98::PushKey(c.key);
    std::string got;
    uint8_t b;
    while (ReadConsoleChar(b)) {
      got += static_cast<char>(b);
      if (got.size() == 1) {
        EXPECT_FALSE(pc98::KeyWaiting()) << std::hex << c.key;
      }
    }
    EXPECT_EQ(got, c.bytes) << std::hex << c.key;
  }
}

TEST_F(ConsoleTest, TheFlushDropsTheRestOfAnAssignedString) {
  pc98::PushKey(0x6200);
  uint8_t c = 0;
  ASSERT_TRUE(ReadConsoleChar(c));
  EXPECT_EQ(c, 0x1B);
  TypeConsoleText("xy");
  pc98::PushKey(0x1E61);
  EXPECT_FALSE(FlushConsoleAndRead(c));
  EXPECT_FALSE(pc98::KeyWaiting());
  handOvers = 0;
  EXPECT_EQ(ReadAll(), "");
}

TEST_F(ConsoleTest, AnAssignmentTakesEffectAtOnce) {
  pc98::PushKey(0x3F00);  // HELP typed before the assignment, read after it
  SetKeyAssignment(kKeyHelp, "\x1a");
  EXPECT_EQ(ReadAll(), "\x1a");
  pc98::PushKey(0x3F00);
  EXPECT_EQ(ReadAll(), "\x1a");
  SetKeyAssignment(kKeyHelp, "");
  pc98::PushKey(0x3F00);
  EXPECT_EQ(ReadAll(), "");
}

TEST_F(ConsoleTest, AssignedBytesThenFrontEndTextThenTheKeyBuffer) {
  pc98::PushKey(0x6300);  // f2
  uint8_t c = 0;
  ASSERT_TRUE(ReadConsoleChar(c));
  pc98::PushKey(0x1E61);
  TypeConsoleText("\x88\x9f");
  EXPECT_EQ(ReadAll(), "T\x88\x9f" "a");
}

TEST_F(ConsoleTest, FrontEndTextLeavesPort41hAlone) {
  pc98::PushKey(0x1E61);
  uint8_t c = 0;
  ASSERT_TRUE(ReadConsoleChar(c));
  TypeConsoleText("\x8a\xbf");
  for (uint8_t expected : {0x8A, 0xBF}) {
    ASSERT_TRUE(ReadConsoleChar(c));
    EXPECT_EQ(c, expected);
    EXPECT_EQ(pc98::In(0x41), 0x1E);
  }
  EXPECT_EQ(handOvers, 0);  // each byte was there already
}

TEST_F(ConsoleTest, OnlyAnEmptyReadHandsOverAndTheFlushNever) {
  uint8_t c;
  pc98::SetKeyWaitHook([this] {
    ++handOvers;
    pc98::PushKey(0x1E61);  // the host has a key to give
    return true;
  });
  EXPECT_FALSE(FlushConsoleAndRead(c));
  EXPECT_EQ(handOvers, 0);
  EXPECT_FALSE(pc98::KeyWaiting());
  ASSERT_TRUE(ReadConsoleChar(c));  // empty: the host is asked once
  EXPECT_EQ(handOvers, 1);
  EXPECT_EQ(c, 'a');
  pc98::SetKeyWaitHook([this] {
    ++handOvers;
    return false;  // no key can ever come
  });
  EXPECT_FALSE(ReadConsoleChar(c));
  EXPECT_EQ(handOvers, 2);
}

}  // namespace
}  // namespace msdos
