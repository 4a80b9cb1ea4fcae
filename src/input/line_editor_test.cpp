#include "input/line_editor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "input/drive_monitor.h"
#include "input/keyboard.h"
#include "msdos/console.h"
#include "msdos/drive_tables.h"
#include "msdos/drives.h"
#include "msdos/files.h"
#include "pc98/floppy_controllers.h"
#include "pc98/display.h"
#include "pc98/keyboard_bios.h"
#include "pc98/memory.h"
#include "screen/test_machine.h"
#include "screen/text_screen.h"
#include "support/temp_dir.h"

namespace {

// What the user does while the editor waits: key words into the BIOS
// buffer, in order, then text from the input front end; SHIFT held or not;
// and what else happens meanwhile (a disk put in).
struct Step {
  std::vector<uint16_t> keys;
  std::string text;
  bool shift = false;
  std::function<void()> act = nullptr;
  int scanAfter = -1;  // a key pressed or released last, without a word
};
Step Key(uint16_t key) { return {{key}, "", false}; }
Step Shift(uint16_t key) { return {{key}, "", true}; }
Step Text(std::string text) { return {{}, std::move(text), false}; }

// The PC-9801 key word of a letter key.
uint16_t Letter(char c) {
  static const char* const rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
  static const uint8_t firstScan[] = {0x10, 0x1D, 0x29};
  char upper = static_cast<char>(c & ~0x20);
  for (int r = 0; r < 3; ++r)
    if (const char* p = std::strchr(rows[r], upper))
      return static_cast<uint16_t>((firstScan[r] + (p - rows[r])) << 8 | static_cast<uint8_t>(c));
  ADD_FAILURE() << "no letter key " << c;
  return 0;
}

constexpr uint16_t kIns = 0x3800, kDel = 0x3900, kF1 = 0x6200, kF10 = 0x6B00;

// Shift-JIS texts.
const std::string kKan = "\x8a\xbf";  // 漢
const std::string kJi = "\x8e\x9a";   // 字
const std::string kA = "\x88\x9f";    // 亜: its second byte is also a lead byte

// The field's cells read back as Shift-JIS, trailing blanks dropped.
std::string FieldOnScreen(uint16_t col, uint16_t row, int cells) {
  std::string out;
  for (int i = 0; i < cells; ++i) {
    auto cell = static_cast<uint16_t>(CellOffset(col, row) + 2 * i);
    uint16_t code = pc98::PeekWord(pc98::kTextCodeSegment, cell);
    uint8_t high = static_cast<uint8_t>(code >> 8), low = static_cast<uint8_t>(code);
    if (high == 0) {
      out += static_cast<char>(low);
      continue;
    }
    if (high & 0x80) continue;  // right half
    int j1 = low + 0x20, j2 = high;
    int s1 = (j1 + 1) / 2 + (j1 <= 0x5E ? 0x70 : 0xB0);
    int s2 = (j1 & 1) ? j2 + (j2 >= 0x60 ? 0x20 : 0x1F) : j2 + 0x7E;
    out += static_cast<char>(s1);
    out += static_cast<char>(s2);
  }
  out.erase(out.find_last_not_of(' ') + 1);
  return out;
}

// What the machine showed while the editor waited for a step.
struct Seen {
  std::string text;
  int cursor;  // the hardware cursor's cell, counted from the field's first
  bool cursorShown;
  int cursorTop, cursorBottom;
  msdos::KeyRecord help;
};

class LineEditorTest : public ::testing::Test {
 protected:
  static constexpr uint16_t kCol = 10, kRow = 5;

  void SetUp() override {
    ResetMachineAndApp();
    ClearRect(1, 1, 80, 25);
    pc98::SetKeyWaitHook([this] { return Feed(); });
  }
  void TearDown() override {
    pc98::SetKeyWaitHook(nullptr);
    pc98::SetShiftHeld(false);
  }

  // Runs EditLine on a buffer of exactly the room it asks for (width + 1
  // bytes, or the starting text's), so that the sanitizer sees any byte
  // written past it.
  int16_t Edit(const std::string& start, uint16_t width, uint16_t cursor, int overwrite,
               const std::vector<Step>& steps, uint16_t col = kCol, uint16_t row = kRow) {
    size_t size = std::max<size_t>(width + 1u, start.size() + 1);
    buffer_ = std::make_unique<char[]>(size);
    std::memcpy(buffer_.get(), start.c_str(), start.size() + 1);
    steps_.assign(steps.begin(), steps.end());
    seen_.clear();
    col_ = col;
    row_ = row;
    int16_t result = driveLine_ ? EditDriveLine(col, row, buffer_.get(), width, cursor, overwrite, 1)
                                : EditLine(col, row, buffer_.get(), width, cursor, overwrite);
    EXPECT_TRUE(steps_.empty()) << steps_.size() << " steps were never read";
    return result;
  }
  std::string Text() const { return buffer_.get(); }

  // After a return: the console holds nothing more (no byte of an assigned
  // string, no key typed ahead). The probe asks the host once, which
  // answers that nothing came.
  bool ConsoleEmpty() {
    pc98::SetKeyWaitHook([] { return false; });
    KeyCode key;
    bool got = ReadConsoleKey(key);
    pc98::SetKeyWaitHook([this] { return Feed(); });
    return !got;
  }

  // The editor found no key: note what it shows, then give the next step.
  bool Feed() {
    const pc98::DisplayState& d = pc98::Display();
    Seen s;
    s.text = Text();
    s.cursor = (d.cursorOffset - CellOffset(col_, row_)) / 2;
    s.cursorShown = d.cursorShown;
    s.cursorTop = d.cursorTop;
    s.cursorBottom = d.cursorBottom;
    s.help = msdos::ReadKeyAssignment(msdos::kKeyHelp);
    seen_.push_back(s);
    // The console's cursor bytes name the hardware cursor's cell.
    EXPECT_EQ(pc98::Peek(0, 0x0710) * 160 + pc98::Peek(0, 0x071C) * 2, d.cursorOffset);
    if (steps_.empty()) {
      // A correct test never gets here; ESC ends the editing so that the
      // failure shows instead of a loop without end.
      ADD_FAILURE() << "the editor waits for a key after the last step";
      if (++ranOut_ > 3) std::abort();
      pc98::SetShiftHeld(false);
      pc98::PushKey(kKeyEsc);
      return true;
    }
    Step step = steps_.front();
    steps_.pop_front();
    if (step.act) step.act();
    pc98::SetShiftHeld(step.shift);
    for (uint16_t key : step.keys) pc98::PushKey(key);
    if (!step.text.empty()) msdos::TypeConsoleText(step.text);
    if (step.scanAfter >= 0) pc98::NoteKeyStroke(static_cast<uint8_t>(step.scanAfter));
    return true;
  }

  std::unique_ptr<char[]> buffer_;
  std::deque<Step> steps_;
  std::vector<Seen> seen_;  // seen_[k]: before step k was given
  uint16_t col_ = kCol, row_ = kRow;
  int ranOut_ = 0;
  int driveLine_ = 0;
};

TEST_F(LineEditorTest, InsertLeftAndOverwrite) {
  // ABC, width 47, cursor 3, insert mode: X, then ← and X, then INS and Y.
  EXPECT_EQ(Edit("ABC", 47, 3, 0,
                 {Key(Letter('X')), Key(kKeyLeft), Key(Letter('X')), Key(kIns), Key(Letter('Y')),
                  Key(kKeyReturn)}),
            kEditAccepted);
  ASSERT_EQ(seen_.size(), 6u);
  EXPECT_EQ(seen_[1].text, "ABCX");
  EXPECT_EQ(seen_[1].cursor, 4);
  EXPECT_EQ(seen_[2].cursor, 3);
  EXPECT_EQ(seen_[3].text, "ABCXX");
  EXPECT_EQ(seen_[3].cursor, 4);  // on the last X
  EXPECT_EQ(seen_[5].text, "ABCXY");
  EXPECT_EQ(seen_[5].cursor, 5);
  EXPECT_EQ(Text(), "ABCXY");
  EXPECT_EQ(FieldOnScreen(kCol, kRow, 47), "ABCXY");
}

struct EditCase {
  const char* name;
  std::string start;
  uint16_t width, cursor;
  int overwrite;
  std::vector<Step> steps;  // RETURN follows them
  std::string text;
  int cursorAfter;
};

void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

class EditingKeys : public LineEditorTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(EditingKeys, TextAndCursor) {
  const EditCase& c = GetParam();
  std::vector<Step> steps = c.steps;
  steps.push_back(Key(kKeyReturn));
  EXPECT_EQ(Edit(c.start, c.width, c.cursor, c.overwrite, steps), kEditAccepted);
  EXPECT_EQ(Text(), c.text);
  ASSERT_FALSE(seen_.empty());
  EXPECT_EQ(seen_.back().cursor, c.cursorAfter);
  EXPECT_EQ(FieldOnScreen(kCol, kRow, 48), c.text);
}

const EditCase kEditCases[] = {
    // A full text (width - 1 bytes) takes nothing at its end; in the middle
    // an insertion pushes the last byte out.
    {"FullTextAtEnd", "ABCDE", 6, 5, 0, {Key(Letter('X'))}, "ABCDE", 5},
    {"FullTextMiddle", "ABCDE", 6, 2, 0, {Key(Letter('X'))}, "ABXCD", 3},
    {"FullTextOverwriteAtEnd", "ABCDE", 6, 5, 1, {Key(Letter('X'))}, "ABCDE", 5},
    {"OverwriteMiddle", "ABCDE", 6, 1, 1, {Key(Letter('X'))}, "AXCDE", 2},
    {"OverwriteAtTheEndAppends", "AB", 47, 2, 1, {Key(Letter('X'))}, "ABX", 3},
    // A longer starting text is cut at the first insertion.
    {"LongStartCutByInsertion", "ABCDEF", 6, 0, 0, {Key(Letter('X'))}, "XABCD", 1},
    // Double-byte characters move, delete and go back whole.
    {"LeftOverDoubleByte", "A" + kKan + "B", 47, 3, 0, {Key(kKeyLeft)}, "A" + kKan + "B", 1},
    {"RightOverDoubleByte", "A" + kKan + "B", 47, 1, 0, {Key(kKeyRight)}, "A" + kKan + "B", 3},
    {"DelOnDoubleByte", "A" + kKan + "B", 47, 1, 0, {Key(kDel)}, "AB", 1},
    {"BsAfterDoubleByte", "A" + kKan + "B", 47, 3, 0, {Key(kKeyBs)}, "AB", 1},
    {"CtrlHAfterDoubleByte", "A" + kKan + "B", 47, 3, 0, {Key(kKeyCtrlH)}, "AB", 1},
    {"CtrlGOnDoubleByte", "A" + kKan + "B", 47, 1, 0, {Key(kKeyCtrlG)}, "AB", 1},
    {"LeftOverTwoDoubleBytes", kKan + kJi, 47, 4, 0, {Key(kKeyLeft), Key(kKeyLeft)}, kKan + kJi, 0},
    {"OverwriteDoubleByteBySingle", kKan + "A", 47, 0, 1, {Key(Letter('X'))}, "XA", 1},
    // A lead byte without its second byte, at the end of a starting text,
    // is one byte: nothing steps over the terminator.
    {"DelOnALoneLeadByte", "A\x8a", 47, 1, 0, {Key(kDel)}, "A", 1},
    {"BsAfterALoneLeadByte", "A\x8a", 47, 2, 0, {Key(kKeyBs)}, "A", 1},
    // Cursor keys and their CTRL forms.
    {"CtrlA", "ABC", 47, 2, 0, {Key(kKeyCtrlA)}, "ABC", 0},
    {"CtrlF", "ABC", 47, 0, 0, {Key(kKeyCtrlF)}, "ABC", 3},
    {"CtrlS", "ABC", 47, 2, 0, {Key(kKeyCtrlS)}, "ABC", 1},
    {"CtrlD", "ABC", 47, 1, 0, {Key(kKeyCtrlD)}, "ABC", 2},
    {"ShiftLeftToStart", "ABC", 47, 2, 0, {Shift(kKeyLeft)}, "ABC", 0},
    {"ShiftRightToEnd", "ABC", 47, 0, 0, {Shift(kKeyRight)}, "ABC", 3},
    {"RightAtTheEnd", "ABC", 47, 3, 0, {Key(kKeyRight)}, "ABC", 3},
    {"RightStopsAtWidthMinusOne", "ABCDEF", 6, 5, 0, {Key(kKeyRight)}, "ABCDEF", 5},
    {"EndOfALongStartIsTheWidth", "ABCDEFG", 6, 0, 0, {Key(kKeyCtrlF)}, "ABCDEFG", 6},
    {"LeftAtTheStart", "ABC", 47, 0, 0, {Key(kKeyLeft)}, "ABC", 0},
    {"BsAtTheStart", "ABC", 47, 0, 0, {Key(kKeyBs)}, "ABC", 0},
    {"DelAtTheEnd", "ABC", 47, 3, 0, {Key(kDel)}, "ABC", 3},
    {"CursorPastTheTextStartsAtItsEnd", "AB", 47, 9, 1, {Key(Letter('X'))}, "ABX", 3},
    // A field of width 0 or 1 takes no byte.
    {"WidthOneTakesNothing", "", 1, 0, 0, {Key(Letter('X'))}, "", 0},
    {"WidthZeroTakesNothing", "", 0, 0, 1, {Key(Letter('X'))}, "", 0},
    // A lead byte at width - 2 would lose its second byte: the whole
    // character is refused, and a single byte still fits there.
    {"DoubleByteRefusedAtWidthMinusTwo", "ABCD", 6, 4, 0, {Text(kKan), Key(Letter('X'))}, "ABCDX", 5},
    {"DoubleByteRefusedAtWidthMinusTwoOverwriting", "ABCD", 6, 4, 1, {Text(kKan), Key(Letter('X'))},
     "ABCDX", 5},
    {"DoubleByteFitsAtWidthMinusThree", "ABC", 6, 3, 0, {Text(kKan)}, "ABC" + kKan, 5},
    {"SecondByteInLeadRangeFits", "ABC", 6, 3, 0, {Text(kA)}, "ABC" + kA, 5},
    // An insertion that would cut a double-byte character at the end takes
    // the whole character away.
    {"InsertionRemovesCutDoubleByte", "ABC" + kKan, 6, 0, 0, {Key(Letter('X'))}, "XABC", 1},
    {"DoubleByteInsertionRemovesCutDoubleByte", "ABC" + kKan, 6, 0, 0, {Text(kA)}, kA + "ABC", 2},
    {"DoubleByteInsertedBetweenTwo", kKan + kJi, 5, 2, 0, {Text(kA)}, kKan + kA, 4},
    {"DoubleByteInsertedKeepsWholeEnd", "AB" + kKan, 6, 0, 0, {Text(kA)}, kA + "AB", 2},
    // Overwriting goes by characters: no half character stays, whatever
    // the second bytes look like.
    {"OverwriteDoubleByteByDoubleByte", kKan + "A", 47, 0, 1, {Text(kA)}, kA + "A", 2},
    {"OverwriteDoubleByteWithLeadRangeSecondByte", kA + "A", 47, 0, 1, {Text(kKan)}, kKan + "A", 2},
    {"OverwriteSingleAndDoubleByDoubleByte", "A" + kKan, 47, 0, 1, {Text(kA)}, kA, 2},
    {"OverwriteTwoSinglesByDoubleByte", "AB", 47, 0, 1, {Text(kKan)}, kKan, 2},
    {"OverwriteAppendsDoubleByte", "A", 47, 1, 1, {Text(kKan)}, "A" + kKan, 3},
    // Text of the input front end right after a cursor or editing key is
    // typed, not taken for that key again.
    {"FrontEndTextAfterLeft", "AB", 47, 2, 0, {Key(kKeyLeft), Text(kKan)}, "A" + kKan + "B", 3},
    {"FrontEndTextAfterDel", "AB", 47, 0, 0, {Key(kDel), Text(kKan)}, kKan + "B", 2},
};

INSTANTIATE_TEST_SUITE_P(Cases, EditingKeys, ::testing::ValuesIn(kEditCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct EndCase {
  const char* name;
  std::vector<Step> steps;
  int16_t result;
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class EndKeys : public LineEditorTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndKeys, Result) {
  const EndCase& c = GetParam();
  EXPECT_EQ(Edit("ABC", 47, 3, 0, c.steps), c.result);
  // Whatever ended it: the cursor hidden and a block again, HELP as before.
  const pc98::DisplayState& d = pc98::Display();
  EXPECT_FALSE(d.cursorShown);
  EXPECT_EQ(d.cursorTop, 0);
  EXPECT_EQ(d.cursorBottom, 15);
  EXPECT_EQ(msdos::ReadKeyAssignment(msdos::kKeyHelp), msdos::KeyRecord{});
  EXPECT_TRUE(ConsoleEmpty());
}

const EndCase kEndCases[] = {
    {"Up", {Key(kKeyUp)}, 0x3A00},
    {"Down", {Key(kKeyDown)}, 0x3D00},
    {"Help", {Key(kKeyHelp)}, 0x3F00},
    {"Tab", {Key(kKeyTab)}, 0x0F09},
    {"HomeClr", {Key(kKeyHomeClr)}, 0x3E00},
    {"RollUp", {Key(kKeyRollUp)}, 0x3600},
    {"RollDown", {Key(kKeyRollDown)}, 0x3700},
    {"CtrlE", {Key(kKeyCtrlE)}, 0x1205},
    {"CtrlX", {Key(kKeyCtrlX)}, 0x2A18},
    {"CtrlY", {Key(kKeyCtrlY)}, 0x1519},
    {"CtrlN", {Key(kKeyCtrlN)}, 0x2E0E},
    {"CtrlJ", {Key(kKeyCtrlJ)}, 0x230A},
    {"F1", {Key(kF1)}, 0x621B},
    {"F10", {Key(kF10)}, 0x6B1B},
    {"Return", {Key(kKeyReturn)}, kEditAccepted},
    {"CtrlM", {Key(kKeyCtrlM)}, kEditAccepted},
    {"AnyWordWithCharacter0D", {Key(0x4D0D)}, kEditAccepted},
    {"ShiftReturn", {Shift(kKeyReturn)}, kEditAccepted},
    // What waits behind the key that ends editing is dropped.
    {"ReturnWithAKeyTypedAhead", {{{kKeyReturn, 0x1D61}, ""}}, kEditAccepted},
    // "a" comes first, paired with HELP let go last.
    {"HelpBehindFrontEndText", {{{kKeyHelp}, "ab", false, nullptr, 0x3F}}, 0x3F00},
    {"EscAtOnce", {Key(kKeyEsc)}, kEditCancelled},
    {"CtrlBracketAtOnce", {Key(kKeyCtrlBracket)}, kEditCancelled},
    {"EscAfterMovesAndModeChanges", {Key(kKeyLeft), Key(kIns), Key(kKeyCtrlA), Key(kKeyEsc)}, kEditCancelled},
    {"EscAfterDelAtTheEnd", {Key(kDel), Key(kKeyEsc)}, kEditCancelled},
    {"EscAfterTypingAndDeletingBack", {Key(Letter('X')), Key(kKeyBs), Key(kKeyEsc)}, kEditCancelledChanged},
    {"CtrlBracketAfterDelete", {Key(kKeyLeft), Key(kDel), Key(kKeyCtrlBracket)}, kEditCancelledChanged},
    // With SHIFT these end nothing; RETURN then accepts.
    {"ShiftTabIgnored", {Shift(kKeyTab), Key(kKeyReturn)}, kEditAccepted},
    {"ShiftEscIgnored", {Shift(kKeyEsc), Key(kKeyReturn)}, kEditAccepted},
    {"ShiftUpIgnored", {Shift(kKeyUp), Key(kKeyReturn)}, kEditAccepted},
    {"ShiftHomeClrIgnored", {Shift(kKeyHomeClr), Key(kKeyReturn)}, kEditAccepted},
    {"ShiftHelpIgnored", {Shift(kKeyHelp), Key(kKeyReturn)}, kEditAccepted},
    {"ShiftCtrlEIgnored", {Shift(kKeyCtrlE), Key(kKeyReturn)}, kEditAccepted},
};

INSTANTIATE_TEST_SUITE_P(Cases, EndKeys, ::testing::ValuesIn(kEndCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LineEditorTest, IgnoredKeysLeaveTextAndCursor) {
  for (uint16_t key : {uint16_t{0x0744}, uint16_t{0x7144}, uint16_t{0x7244}, uint16_t{0x2D02}}) {
    EXPECT_EQ(Edit("ABC", 47, 1, 0, {Key(key), Key(kKeyEsc)}), kEditCancelled) << std::hex << key;
    EXPECT_EQ(Text(), "ABC") << std::hex << key;
    ASSERT_EQ(seen_.size(), 2u);
    EXPECT_EQ(seen_[1].cursor, 1) << std::hex << key;
  }
}

// A key typed ahead waits in the BIOS buffer ("a" of the A key) while the
// key word in question arrives (a front-end byte paired with the key let go
// last); the words 0744h, 7144h, 7244h and control
// characters that are no editing key drop it, an ordinary byte does not.
TEST_F(LineEditorTest, SomeKeysEmptyTheBiosBuffer) {
  const uint16_t kTypedAhead = 0x1D61;
  struct Case {
    Step step;
    std::string text;
  } cases[] = {
      {{{kTypedAhead}, "D", false, nullptr, 0x07}, "ABC"},  // 0744h
      {{{kTypedAhead}, "D", false, nullptr, 0x71}, "ABC"},  // 7144h
      {{{kTypedAhead}, "D", false, nullptr, 0x72}, "ABC"},  // 7244h
      {{{kTypedAhead}, "\x02", false, nullptr, 0x1D}, "ABC"},  // 1D02h
      {{{kTypedAhead}, "\x1b", true, nullptr, 0x1D}, "ABC"},   // 1D1Bh with SHIFT: no end key
      {{{kTypedAhead}, "E", false, nullptr, 0x07}, "ABCEa"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Edit("ABC", 47, 3, 0, {c.step, Key(kKeyReturn)}), kEditAccepted) << c.step.text;
    EXPECT_EQ(Text(), c.text) << c.step.text;
  }
}

TEST_F(LineEditorTest, WhatWasTypedBeforeTheStartIsDropped) {
  ASSERT_TRUE(pc98::PushKey(Letter('Q')));
  msdos::TypeConsoleText("W");
  EXPECT_EQ(Edit("ABC", 47, 3, 0, {Key(kKeyReturn)}), kEditAccepted);
  EXPECT_EQ(Text(), "ABC");
}

TEST_F(LineEditorTest, CursorShapeShowsTheMode) {
  struct Case {
    int overwrite;
    int top[3];  // at the start, after INS, after INS again
  } cases[] = {{0, {0, 13, 0}}, {1, {13, 0, 13}}};
  for (const Case& c : cases) {
    EXPECT_EQ(Edit("ABC", 47, 3, c.overwrite, {Key(kIns), Key(kIns), Key(kKeyEsc)}), kEditCancelled);
    ASSERT_EQ(seen_.size(), 3u);
    for (int i = 0; i < 3; ++i) {
      EXPECT_TRUE(seen_[i].cursorShown);
      EXPECT_EQ(seen_[i].cursorTop, c.top[i]) << c.overwrite << " " << i;
      EXPECT_EQ(seen_[i].cursorBottom, 15);
    }
    EXPECT_FALSE(pc98::Display().cursorShown);
    EXPECT_EQ(pc98::Display().cursorTop, 0);
  }
}

TEST_F(LineEditorTest, HelpEndsEditingAndGetsItsAssignmentBack) {
  msdos::SetKeyAssignment(msdos::kKeyHelp, "\x1bH");
  EXPECT_EQ(Edit("ABC", 47, 3, 0, {Key(kKeyHelp)}), 0x3F00);
  ASSERT_EQ(seen_.size(), 1u);
  EXPECT_EQ(seen_[0].help, (msdos::KeyRecord{0x1A, 0, 0, 0, 0, 0}));
  EXPECT_EQ(msdos::ReadKeyAssignment(msdos::kKeyHelp), (msdos::KeyRecord{0x1B, 'H', 0, 0, 0, 0}));
  // The key delivers its own string again.
  ASSERT_TRUE(pc98::PushKey(kKeyHelp));
  KeyCode key = 0;
  ASSERT_TRUE(ReadConsoleKey(key));
  EXPECT_EQ(key, 0x3F1B);
  ASSERT_TRUE(ReadConsoleKey(key));
  EXPECT_EQ(key, 0x3F48);
}

TEST_F(LineEditorTest, StartDrawsWithoutBlankingAndRedrawBlanksTheField) {
  // What the caller left in and behind the field.
  for (int i = 0; i < 12; ++i) {
    uint16_t cell = static_cast<uint16_t>(CellOffset(kCol, kRow) + 2 * i);
    pc98::PokeWord(pc98::kTextCodeSegment, cell, 'Z');
    pc98::PokeWord(pc98::kTextAttrSegment, cell, 0x45);
  }
  EXPECT_EQ(Edit("ABCD", 10, 4, 0, {Key(kKeyLeft), Key(kKeyEsc)}), kEditCancelled);
  ASSERT_EQ(seen_.size(), 2u);
  EXPECT_EQ(FieldOnScreen(kCol, kRow, 12), "ABCDZZZZZZZZ");  // no redraw for a move

  EXPECT_EQ(Edit("ABCD", 10, 4, 0, {Key(kKeyBs), Key(kKeyEsc)}), kEditCancelledChanged);
  EXPECT_EQ(FieldOnScreen(kCol, kRow, 12), "ABC       ZZ");
  for (int i = 0; i < 12; ++i) EXPECT_EQ(AttrAt(kCol + i, kRow), i < 10 ? kClearAttr : 0x45) << i;
}

TEST_F(LineEditorTest, FieldOfWidthZeroIsNotBlanked) {
  EXPECT_EQ(Edit("AB", 0, 0, 0, {Key(kDel), Key(kKeyEsc)}), kEditCancelledChanged);
  EXPECT_EQ(Text(), "B");
  EXPECT_EQ(CodeAt(kCol, kRow), 'B');
  EXPECT_EQ(CodeAt(kCol + 1, kRow), 'B');  // left from the start
}

TEST_F(LineEditorTest, CursorCellAcrossTheRowEnd) {
  // Field at (78, 5): index 3 is the cell (1, 6).
  EXPECT_EQ(Edit("ABC", 10, 3, 0, {Key(kKeyEsc)}, 78, 5), kEditCancelled);
  ASSERT_EQ(seen_.size(), 1u);
  EXPECT_EQ(seen_[0].cursor, 3);
  EXPECT_EQ(pc98::Display().cursorOffset, CellOffset(1, 6));
  EXPECT_EQ(pc98::Peek(0, 0x0710), 5);
  EXPECT_EQ(pc98::Peek(0, 0x071C), 0);
}

TEST_F(LineEditorTest, ColumnAndRowZeroCountAsOne) {
  EXPECT_EQ(Edit("AB", 10, 2, 0, {Key(Letter('X')), Key(kKeyReturn)}, 0, 0), kEditAccepted);
  EXPECT_EQ(FieldOnScreen(1, 1, 10), "ABX");
  EXPECT_EQ(pc98::Display().cursorOffset, CellOffset(3 + 1, 1));
}

TEST_F(LineEditorTest, WidthIsAtMost128) {
  // The buffer has room for 129 bytes, however wide the caller says the field is.
  pc98::PokeWord(pc98::kTextCodeSegment, CellOffset(49, 2), 'Z');
  std::string full(127, 'a');
  std::vector<Step> steps = {Key(Letter('X')), Key(kKeyCtrlA), Key(Letter('X')), Key(kKeyReturn)};
  EXPECT_EQ(Edit(full, 300, 127, 0, steps, 1, 1), kEditAccepted);
  EXPECT_EQ(Text(), "X" + std::string(126, 'a'));
  EXPECT_EQ(seen_[1].text, full);  // nothing more at the end
  EXPECT_EQ(CodeAt(47, 2), 'a');   // cell 126, the text's last
  EXPECT_EQ(CodeAt(48, 2), 0x20);  // cell 127, the field's last, blanked
  EXPECT_EQ(CodeAt(49, 2), 'Z');   // cell 128, behind the field
}

// The change-drive box's line: A: a floppy drive without a disk, B: one
// with a disk, C: a fixed drive, the current one. The field is two cells
// wide, as long as the drive text, and opens in overwrite mode.
class DriveLineTest : public LineEditorTest {
 protected:
  void SetUp() override {
    LineEditorTest::SetUp();
    ResetDriveMonitor();
    msdos::ResetFiles();
    msdos::ResetDrives();
    pc98::ResetFloppyControllers();
    std::filesystem::create_directories(DirOf('B'));
    std::filesystem::create_directories(DirOf('C'));
    msdos::MapDrive('A', DirOf('A'), msdos::DriveKind::Floppy);
    msdos::MapDrive('B', DirOf('B'), msdos::DriveKind::Floppy);
    msdos::MapDrive('C', DirOf('C'), msdos::DriveKind::Fixed);
    msdos::SetUpDriveTables();
    msdos::SelectDrive(2);
    StartDriveMonitor();
    driveLine_ = 1;
  }
  void TearDown() override {
    StopDriveMonitor();
    pc98::SetPollWatch(nullptr);
    msdos::ResetFiles();
    LineEditorTest::TearDown();
  }
  std::string DirOf(char letter) const { return dir_ / std::string(1, letter); }
  // The letter of drive i in the row below the field.
  static uint8_t LetterAttr(int drive) { return AttrAt(kCol + 7 + 2 * drive, kRow + 1); }

  TempDir dir_;
};

TEST_F(DriveLineTest, OpensOnTheCurrentDriveInOverwriteMode) {
  EXPECT_EQ(Edit("A:", 2, 2, 0, {Key(kKeyEsc)}), kEditCancelled);
  ASSERT_EQ(seen_.size(), 1u);
  EXPECT_EQ(seen_[0].text, "C:");
  EXPECT_EQ(seen_[0].cursor, 0);
  EXPECT_EQ(seen_[0].cursorTop, 13);  // the overwrite shape
  EXPECT_TRUE(seen_[0].cursorShown);
  EXPECT_EQ(FieldOnScreen(kCol, kRow, 2), "C:");
  EXPECT_EQ(LetterAttr(0), 0x21);
  EXPECT_EQ(LetterAttr(1), 0xA1);
  EXPECT_EQ(LetterAttr(2), 0xA5);
  EXPECT_EQ(pc98::Display().cursorTop, 0);  // a block again after the return
}

struct DriveCase {
  const char* name;
  std::vector<Step> steps;
  int16_t result;
  std::string text;
  int cursor;  // before the last step
};

void PrintTo(const DriveCase& c, std::ostream* os) { *os << c.name; }

class DriveLineKeys : public DriveLineTest, public ::testing::WithParamInterface<DriveCase> {};

TEST_P(DriveLineKeys, ResultAndDrive) {
  const DriveCase& c = GetParam();
  EXPECT_EQ(Edit("C:", 2, 0, 0, c.steps), c.result);
  EXPECT_EQ(Text(), c.text);
  EXPECT_EQ(FieldOnScreen(kCol, kRow, 2), c.text);
  ASSERT_FALSE(seen_.empty());
  EXPECT_EQ(seen_.back().cursor, c.cursor);
  if (c.text == "B:" || c.text == "C:") {
    int shown = c.text[0] - 'A';
    for (int i = 1; i < 3; ++i) EXPECT_EQ(LetterAttr(i), i == shown ? 0xA5 : 0xA1) << i;
  }
}

const DriveCase kDriveCases[] = {
    // → from C: wraps to A:, which has no disk, and stops at B:.
    {"RightWrapsPastTheAbsentDrive", {Key(kKeyRight), Key(kKeyReturn)}, kEditAccepted, "B:", 0},
    // ← from B: passes A: and stops at C:.
    {"LeftPassesTheAbsentDrive", {Key(kKeyRight), Key(kKeyLeft), Key(kKeyReturn)}, kEditAccepted, "C:", 0},
    {"LeftFromTheCurrentDrive", {Key(kKeyLeft), Key(kKeyReturn)}, kEditAccepted, "B:", 0},
    {"CtrlDSteps", {Key(kKeyCtrlD), Key(kKeyReturn)}, kEditAccepted, "B:", 0},
    {"EscAtOnce", {Key(kKeyEsc)}, kEditCancelled, "C:", 0},
    {"EscAfterASteps", {Key(kKeyRight), Key(kKeyEsc)}, kEditCancelled, "B:", 0},
    {"EscAfterTyping", {Key(Letter('A')), Key(kKeyEsc)}, kEditCancelledChanged, "A:", 1},
    {"AStepAfterTypingShowsTheDriveAfresh", {Key(Letter('A')), Key(kKeyRight), Key(kKeyReturn)},
     kEditAccepted, "B:", 0},
    {"ShiftRightMovesTheCursorOnly", {Shift(kKeyRight), Key(kKeyReturn)}, kEditAccepted, "C:", 2},
    {"TabEnds", {Key(kKeyTab)}, 0x0F09, "C:", 0},
    {"HelpEnds", {Key(kKeyHelp)}, 0x3F00, "C:", 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, DriveLineKeys, ::testing::ValuesIn(kDriveCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DriveLineTest, ADiskPutInShowsWithoutAKey) {
  uint8_t before = 0, after = 0;
  Step putIn{{}, "", false, [&] {
               before = LetterAttr(0);
               std::filesystem::create_directories(DirOf('A'));
               // The controller tells of the change by its interrupt.
               pc98::RaiseInterrupt(pc98::kFirstFdcInterrupt);
             }};
  Step look{{}, "", false, [&] { after = LetterAttr(0); }};
  EXPECT_EQ(Edit("C:", 2, 0, 0, {putIn, look, Key(kKeyRight), Key(kKeyReturn)}), kEditAccepted);
  EXPECT_EQ(before, 0x21);
  EXPECT_EQ(after, 0xA1);
  EXPECT_EQ(Text(), "A:");  // → from C: now stops at A:
}

}  // namespace
