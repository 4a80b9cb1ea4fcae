#include "app/sequence_editor.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/frames.h"
#include "app/main_screen.h"
#include "convert/channels.h"
#include "input/keyboard.h"
#include "screen/test_machine.h"
#include "screen/text_screen.h"
#include "support/scripted_keys.h"
#include "support/temp_drive_test.h"

namespace {

constexpr uint16_t kKeyA = 0x1D61;
constexpr uint8_t kValueAttr = 5 << 5 | kAttrShown;

class SequenceEditorTest : public TempDriveTest {
 protected:
  void SetUp() override {
    TempDriveTest::SetUp();
    ResetMachineAndApp();
    ResetChannels();
    App.GraphicFrames = 0;
    App.KeyClick = 1;
    App.TextColor = 2;
    App.MarkColor = 6;
    App.HeadColor = 3;
    App.ValueColor = 5;
    App.Mode = kCsvToData;
    SetText(App.InputNames[0], "A:\\IN.K3");
    SetText(App.OutputNames[0], "A:\\OUT.DAT");
    Write("IN.K3", "\"r\",\"n\",\"p\",\"t\",\"u\",\"a\",\"o\"\r\n");
    DrawMainScreen();
  }
  // Runs the editor over `keys`; `atWait` looks at the screen whenever
  // the editor waits, before the next key is given. The clicks heard; an
  // editor that wants more keys ends with KeysRanOut.
  int Edit(const std::vector<uint16_t>& keys, std::function<void(size_t)> atWait = nullptr) {
    ScriptedKeys feed(ScriptedKeys::WhenOut::Throw);
    for (size_t i = 0; i < keys.size(); ++i) {
      if (atWait) feed.Do([&atWait, i] { atWait(i); });
      feed.Key(keys[i]);
    }
    SequenceEditor();
    EXPECT_TRUE(feed.AllTaken());
    EXPECT_FALSE(pc98::KeyWaiting());
    return feed.Clicks();
  }
  static std::string CellsAt(int col, int row, int count) {
    std::string s;
    for (int i = 0; i < count; ++i) s += static_cast<char>(CodeAt(col + i, row) & 0xFF);
    return s;
  }
};

TEST_F(SequenceEditorTest, KeysChangeTheSequence) {
  constexpr uint16_t L = kKeyLeft, R = kKeyRight, U = kKeyUp, D = kKeyDown, RET = kKeyReturn;
  struct Case {
    const char* name;
    EditSequence start;
    std::vector<uint16_t> keys;
    EditSequence result;
  } cases[] = {
      {"RETURN alone", {1, 2, 3, 4, 5, 6, 7}, {RET}, {1, 2, 3, 4, 5, 6, 7}},
      {"left of Read is Null", {1, 2, 3, 4, 5, 6, 7}, {L, RET}, {8, 2, 3, 4, 5, 6, 7}},
      {"right of Null is Read", {8, 2, 3, 4, 5, 6, 7}, {R, RET}, {1, 2, 3, 4, 5, 6, 7}},
      {"up from the first is the seventh", {1, 2, 3, 4, 5, 6, 7}, {U, R, RET}, {1, 2, 3, 4, 5, 6, 8}},
      {"down from the seventh is the first", {1, 2, 3, 4, 5, 6, 7},
       {U, D, R, RET}, {2, 2, 3, 4, 5, 6, 7}},
      {"a move shows the new position's field", {1, 2, 3, 4, 5, 6, 7},
       {D, D, L, U, R, RET}, {1, 3, 2, 4, 5, 6, 7}},
      {"one field at two positions", {1, 2, 3, 4, 5, 6, 7}, {D, L, RET}, {1, 1, 3, 4, 5, 6, 7}},
      {"ESC puts everything back", {3, 1, 2, 8, 8, 6, 7},
       {R, D, R, R, D, L, U, U, L, kKeyEsc}, {3, 1, 2, 8, 8, 6, 7}},
      {"the space bar puts everything back", {3, 1, 2, 8, 8, 6, 7},
       {R, D, R, R, D, L, U, U, L, kKeySpace}, {3, 1, 2, 8, 8, 6, 7}},
      {"keys without meaning", {1, 2, 3, 4, 5, 6, 7},
       {kKeyA, kKeyF1, kKeyRollUp, kKeyPad1, 0x3100, RET}, {1, 2, 3, 4, 5, 6, 7}},
      {"full round of fields", {1, 2, 3, 4, 5, 6, 7}, {R, R, R, R, R, R, R, R, RET}, {1, 2, 3, 4, 5, 6, 7}},
  };
  for (const Case& c : cases) {
    SetUp();
    App.Sequence = c.start;
    int clicks = Edit(c.keys);
    EXPECT_EQ(App.Sequence, c.result) << c.name;
    EXPECT_EQ(clicks, static_cast<int>(c.keys.size())) << c.name;  // every key clicks
  }
}

TEST_F(SequenceEditorTest, SequenceChangesLiveAndTheScreenFollows) {
  // After each key: the sequence in force, the field marked and the position.
  const std::vector<uint16_t> keys = {kKeyRight, kKeyDown, kKeyLeft, kKeyReturn};
  struct Seen {
    FieldCode first, second;
    int fieldRowMarked;  // the column of the field-name row in MarkColor
    int positionRow;     // the row of the position reversed in MarkColor
    std::string label;   // at (14, positionRow)
  } expected[] = {
      {1, 2, 1, 12, "Read"}, {2, 2, 2, 12, "Name"}, {2, 2, 2, 14, "Name"}, {2, 1, 1, 14, "Read"}};
  Edit(keys, [&](size_t at) {
    ASSERT_LT(at, std::size(expected));
    const Seen& e = expected[at];
    EXPECT_EQ(App.Sequence[0], e.first) << at;
    EXPECT_EQ(App.Sequence[1], e.second) << at;
    for (int c = 1; c <= 8; ++c)
      EXPECT_EQ(AttrAt(7 * c + 15, 10) == (6 << 5 | kAttrShown), c == e.fieldRowMarked) << at << " " << c;
    for (int p = 1; p <= 7; ++p)
      EXPECT_EQ(AttrAt(2, 2 * p + 10) == (6 << 5 | kAttrShown | kEffectReverse), 2 * p + 10 == e.positionRow)
          << at << " " << p;
    EXPECT_EQ(CellsAt(14, e.positionRow, 4), e.label) << at;
    EXPECT_EQ(AttrAt(14, e.positionRow), 2 << 5 | kAttrShown | kEffectReverse) << at;
    EXPECT_EQ(AttrAt(19, e.positionRow), 2 << 5 | kAttrShown | kEffectReverse) << at;
    EXPECT_EQ(CellsAt(23, 12, 1), "r") << at;  // the preview loaded at the start
  });
  EXPECT_EQ(App.Sequence, (EditSequence{2, 1, 3, 4, 5, 6, 7}));
  // Nothing marked afterwards, every position's name in ValueColor.
  for (int c = 1; c <= 8; ++c) EXPECT_NE(AttrAt(7 * c + 15, 10), 6 << 5 | kAttrShown) << c;
  for (int p = 1; p <= 7; ++p) {
    EXPECT_NE(AttrAt(2, 2 * p + 10), 6 << 5 | kAttrShown | kEffectReverse) << p;
    EXPECT_EQ(AttrAt(14, 2 * p + 10), kValueAttr) << p;
  }
  EXPECT_EQ(CellsAt(14, 12, 4), "Name");
  EXPECT_EQ(CellsAt(14, 14, 4), "Read");
}

TEST_F(SequenceEditorTest, ThePreviewIsLoadedAgainAtTheEnd) {
  // RETURN without a change: the input rewritten meanwhile shows.
  Edit({kKeyReturn}, [&](size_t) { Write("IN.K3", "\"R2\",\"N2\",\"p\",\"t\",\"u\",\"a\",\"o\"\r\n"); });
  EXPECT_EQ(CellsAt(23, 12, 3), "R2 ");
  EXPECT_EQ(CellsAt(23, 14, 3), "N2 ");
  // A position set to Null shows an empty preview row; a Null column
  // takes no CSV field, so the first one now reads as the name.
  Edit({kKeyLeft, kKeyReturn});
  EXPECT_EQ(CellsAt(23, 12, 3), "   ");
  EXPECT_EQ(CellsAt(23, 14, 3), "R2 ");
}

TEST_F(SequenceEditorTest, UnreadableInputIsReportedAndEditingGoesOn) {
  std::remove(HostPath("IN.K3").c_str());
  // The box before, the editing, the box after.
  EXPECT_EQ(Edit({kKeyReturn, kKeyRight, kKeyReturn, kKeyReturn}), 4);
  EXPECT_EQ(App.Sequence[0], 2);
}

}  // namespace
