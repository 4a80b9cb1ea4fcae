#include "app/main_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/main_screen.h"
#include "support/scripted_keys.h"
#include "convert/channels.h"
#include "input/keyboard.h"
#include "screen/test_machine.h"
#include "screen/text_screen.h"
#include "support/temp_drive_test.h"

namespace {

constexpr uint16_t kQ = 0x1051, kq = 0x1071, kX = 0x2A58, kx = 0x2A78, kM = 0x2F4D, km = 0x2F6D;
constexpr uint16_t kF = 0x2046, kf = 0x2066, kE = 0x1245, ke = 0x1265;
constexpr uint16_t kC = 0x2B43, kc = 0x2B63, kK = 0x244B, kk = 0x246B;
constexpr uint16_t kYes = 0x1579, kNo = 0x2E6E;
constexpr uint16_t kDigit1 = 0x0231;
// The same letter keys in kana mode: ﾀ ｻ ﾓ ﾊ ｲ ｿ ﾉ, and CTRL+Q.
constexpr uint16_t kKanaQ = 0x10C0, kKanaX = 0x2ABB, kKanaM = 0x2FD3, kKanaF = 0x20CA;
constexpr uint16_t kKanaE = 0x12B2, kKanaC = 0x2BBF, kKanaK = 0x24C9, kCtrlQ = 0x1011;

constexpr uint8_t kMarkAttr = 6 << 5 | kAttrShown;
constexpr uint8_t kLabelMarked = 2 << 5 | kAttrShown | kEffectReverse;

class MainMenuTest : public TempDriveTest {
 protected:
  void SetUp() override {
    TempDriveTest::SetUp();
    ResetMachineAndApp();
    ResetChannels();
    App.GraphicFrames = 0;
    App.KeyClick = 1;
    App.TextColor = 7;
    App.MarkColor = 6;
    App.HeadColor = 3;
    App.ValueColor = 5;
    App.LineColor = 4;
    App.Mode = kCsvToData;
    SetText(App.InputNames[0], "A:\\IN.K3");
    SetText(App.OutputNames[0], "A:\\OUT.DAT");
    SetText(App.InputNames[1], "A:\\IN.DAT");
    SetText(App.OutputNames[1], "A:\\OUT.K3");
    Write("IN.K3", "\"r\",\"n\",\"p\",\"t\",\"u\",\"a\",\"o\"\r\n");
    DrawMainScreen();
  }
};

TEST_F(MainMenuTest, KeyTable) {
  constexpr int kAny = -1;  // clicks not counted: the dialog clicks too
  struct Case {
    const char* name;
    int16_t command;
    ConversionMode mode;
    std::vector<uint16_t> keys;
    int16_t result;
    int16_t commandAfter;
    ConversionMode modeAfter;
    int clicks;
  } cases[] = {
      {"Q", 2, 0, {kQ}, -1, 1, 0, 1},
      {"q", 4, 0, {kq}, -1, 1, 0, 1},
      {"ESC asks, yes", 2, 0, {kKeyEsc, kYes}, -1, 1, 0, 2},
      {"ESC asks, no", 3, 0, {kKeyEsc, kNo}, 0, 1, 0, 2},
      {"space asks, ESC", 2, 0, {kKeySpace, kKeyEsc}, 0, 1, 0, 2},
      {"X, yes", 1, 0, {kX, kKeyReturn}, 1, 2, 0, 2},
      {"x, no", 1, 0, {kx, kKeyEsc}, 0, 2, 0, 2},
      {"RETURN on eXec, yes", 2, 0, {kKeyReturn, kYes}, 1, 2, 0, 2},
      {"RETURN on Quit, yes", 1, 0, {kKeyReturn, kYes}, -1, 1, 0, 2},
      {"M", 2, 0, {kM}, 0, 3, 1, 1},
      {"m", 2, 1, {km}, 0, 3, 0, 1},
      {"f1", 5, 0, {kKeyF1}, 0, 3, 1, 1},
      {"keypad 1", 1, 1, {kKeyPad1}, 0, 3, 0, 1},
      {"RETURN on Mode", 3, 1, {kKeyReturn}, 0, 3, 0, 1},
      {"up-side keys on the upper line", 2, 0, {kKeyUp, kKeyRollUp, kc, kC, kQ}, -1, 1, 0, 5},
      {"down", 2, 0, {kKeyDown}, 0, 3, 1, 1},
      {"ROLL DOWN", 2, 0, {kKeyRollDown}, 0, 3, 1, 1},
      {"k", 2, 0, {kk}, 0, 3, 1, 1},
      {"K", 2, 0, {kK}, 0, 3, 1, 1},
      {"down-side keys on the lower line", 2, 1, {kKeyDown, kKeyRollDown, kk, kK, kQ}, -1, 1, 1, 5},
      {"up", 2, 1, {kKeyUp}, 0, 3, 0, 1},
      {"ROLL UP", 2, 1, {kKeyRollUp}, 0, 3, 0, 1},
      {"c", 2, 1, {kc}, 0, 3, 0, 1},
      {"C", 2, 1, {kC}, 0, 3, 0, 1},
      {"left on Quit is Edit", 1, 0, {kKeyLeft, kKeyReturn, kKeyEsc}, 0, 2, 0, 3},
      {"right on Edit is Quit", 5, 0, {kKeyRight, kKeyReturn, kNo}, 0, 1, 0, 3},
      {"left and right", 3, 0, {kKeyLeft, kKeyLeft, kKeyRight, kKeyReturn, kKeyEsc}, 0, 2, 0, 5},
      {"E, RETURN", 2, 0, {kE, kKeyReturn}, 0, 2, 0, 2},
      {"e, ESC", 1, 0, {ke, kKeyEsc}, 0, 2, 0, 2},
      {"f3", 3, 0, {kKeyF3, kKeySpace}, 0, 2, 0, 2},
      {"keypad 3", 4, 0, {kKeyPad3, kKeyReturn}, 0, 2, 0, 2},
      {"F, ESC", 1, 0, {kF, kKeyEsc}, 0, 2, 0, kAny},
      {"f, ESC", 1, 0, {kf, kKeyEsc}, 0, 2, 0, kAny},
      {"f2, ESC", 5, 0, {kKeyF2, kKeyEsc}, 0, 2, 0, kAny},
      {"keypad 2, ESC", 3, 0, {kKeyPad2, kKeyEsc}, 0, 2, 0, kAny},
      {"keys that do nothing", 3, 0,
       {kDigit1, kKanaQ, kKanaX, kKanaM, kKanaF, kKanaE, kKanaC, kKanaK, kCtrlQ, kKeyTab, uint16_t{0x6B00}, kQ},
       -1, 1, 0, 12},
  };
  for (const Case& c : cases) {
    SetUp();
    App.CurrentCommand = c.command;
    App.Mode = c.mode;
    ScriptedKeys keys(ScriptedKeys::WhenOut::Throw);
    keys.Keys(c.keys);
    int16_t result = 99;
    try {
      result = MenuLoop(0);
    } catch (KeysRanOut) {
      ADD_FAILURE() << c.name << ": asked for more keys";
    }
    EXPECT_EQ(result, c.result) << c.name;
    EXPECT_EQ(App.CurrentCommand, c.commandAfter) << c.name;
    EXPECT_EQ(App.Mode, c.modeAfter) << c.name;
    EXPECT_EQ(keys.Left(), 0u) << c.name;
    if (c.clicks != kAny) {
      EXPECT_EQ(keys.Clicks(), c.clicks) << c.name;
    }
  }
}

TEST_F(MainMenuTest, PendingKeyRunsAtOnceWithoutAClick) {
  struct Case {
    int16_t command;
    std::vector<uint16_t> keys;
    int16_t result;
    int clicks;
  } cases[] = {
      {3, {}, 0, 0},          // Mode switched, no key read
      {1, {kNo}, 0, 1},       // the Quit question, answered no
      {2, {kYes}, 1, 1},
  };
  for (const Case& c : cases) {
    SetUp();
    App.CurrentCommand = c.command;
    ScriptedKeys keys(ScriptedKeys::WhenOut::Throw);
    keys.Keys(c.keys);
    EXPECT_EQ(MenuLoop(kKeyReturn), c.result) << c.command;
    EXPECT_EQ(keys.Clicks(), c.clicks) << c.command;
  }
  EXPECT_EQ(App.Mode, kCsvToData);
  // File with pending RETURN: the dialog is open at the first key.
  SetUp();
  App.CurrentCommand = 4;
  ScriptedKeys keys(ScriptedKeys::WhenOut::Throw);
  bool dialogOpen = false;
  keys.Do([&] { dialogOpen = pc98::Display().cursorShown && pc98::Display().cursorOffset / 160 + 1 == 6; })
      .Key(kKeyEsc);
  EXPECT_EQ(MenuLoop(kKeyReturn), 0);
  EXPECT_TRUE(dialogOpen);
  EXPECT_EQ(App.CurrentCommand, 2);
}

// Command c's frame corners and label, text look.
bool Highlighted(int c) {
  return CodeAt(9 * c + 24, 2) == kBoxCurvedCorners && AttrAt(9 * c + 24, 2) == kMarkAttr;
}
bool Plain(int c) {
  return CodeAt(9 * c + 24, 2) == kBoxSquareCorners && CodeAt(9 * c + 32, 4) == kBoxSquareCorners + 3;
}
bool Marked(int c) { return AttrAt(9 * c + 25, 3) == kLabelMarked && AttrAt(9 * c + 31, 3) == kLabelMarked; }

TEST_F(MainMenuTest, HighlightAndMarkFollowTheKeys) {
  ScriptedKeys keys(ScriptedKeys::WhenOut::Throw);
  std::vector<std::vector<bool>> highlighted, marked;
  auto hook = [&] {
    std::vector<bool> h, m;
    for (int c = 1; c <= 5; ++c) {
      h.push_back(Highlighted(c));
      m.push_back(Marked(c));
      if (!Highlighted(c)) {
        EXPECT_TRUE(Plain(c)) << c;
      }
    }
    highlighted.push_back(h);
    marked.push_back(m);
  };
  // Looked at before every key.
  for (uint16_t key : {kKeyRight, kKeyRight, kKeyLeft, kQ}) keys.Do(hook).Key(key);
  EXPECT_EQ(MenuLoop(0), -1);
  const std::vector<std::vector<bool>> expected = {
      {false, true, false, false, false},
      {false, false, true, false, false},
      {false, false, false, true, false},
      {false, false, true, false, false},
  };
  EXPECT_EQ(highlighted, expected);
  EXPECT_EQ(marked, expected);
  EXPECT_EQ(App.LineColor, 4);  // lent for the highlight only
  // Q leaves Quit highlighted and marked while the program ends.
  EXPECT_TRUE(Highlighted(1));
  EXPECT_TRUE(Marked(1));
  EXPECT_TRUE(Plain(3));
}

// The palette indexes of command c's box on the graphic plane.
std::vector<int> BoxPixels(int c) {
  std::vector<int> pixels;
  for (int y = 30; y <= 66; ++y)
    for (int x = 72 * c + 189; x <= 72 * c + 259; ++x) pixels.push_back(PixelAt(x, y));
  return pixels;
}
int LitBar(int c) { return CountPixels(72 * c + 217, 35, 72 * c + 231, 37, App.LampLitSlot); }
int DarkBar(int c) { return CountPixels(72 * c + 217, 35, 72 * c + 231, 37, App.LampDarkSlot); }

TEST_F(MainMenuTest, GraphicLookPressesTheBoxAndLightsItsBar) {
  App.GraphicFrames = 1;
  DrawMainScreen();
  App.CurrentCommand = 4;
  std::vector<int> raised = BoxPixels(4), other = BoxPixels(3);
  HighlightCommand(1);
  EXPECT_NE(BoxPixels(4), raised);
  EXPECT_EQ(DarkBar(4), 45);
  MarkCommand();
  EXPECT_EQ(LitBar(4), 45);
  EXPECT_EQ(LitBar(3), 0);
  HighlightCommand(0);
  EXPECT_EQ(BoxPixels(4), raised);  // raised again, its bar dark
  EXPECT_EQ(DarkBar(4), 45);
  EXPECT_EQ(BoxPixels(3), other);
}

TEST_F(MainMenuTest, LabelsRepaintedAfterEveryKey) {
  // A label reversed by hand is put back by the next key read, even one
  // that does nothing.
  ScriptedKeys keys(ScriptedKeys::WhenOut::Throw);
  bool repainted = false;
  keys.Do([] { SetAttrRect(64, 3, 67, 3, 1, kEffectReverse); })
      .Key(kDigit1)
      .Do([&] { repainted = AttrAt(65, 3) == (App.TextColor << 5 | kAttrShown); })
      .Key(kQ);
  EXPECT_EQ(MenuLoop(0), -1);
  EXPECT_TRUE(repainted);
}

}  // namespace
