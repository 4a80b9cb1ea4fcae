#include "app/message_box.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "app/app_state.h"
#include "app/message_texts.h"
#include "app/panels.h"
#include "input/keyboard.h"
#include "pc98/display.h"
#include "screen/graphic_plane.h"
#include "screen/test_machine.h"
#include "screen/text_screen.h"

#include "support/scripted_keys.h"
namespace {

// Runs MessageBox with stderr caught; returns what it wrote.
std::string Caught(int style, int16_t& result) {
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  int saved = dup(2);
  dup2(fds[1], 2);
  result = MessageBox(0, 0, 0, "Quit Mode", "\x83\x74\x83\x40", style);
  dup2(saved, 2);
  close(saved);
  close(fds[1]);
  std::string out;
  char buffer[256];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<size_t>(n));
  close(fds[0]);
  return out;
}

TEST(MessageBox, BatchFormWritesTheBoxAndAnswersIt) {
  SetDefaults();
  App.BatchRun = 1;
  struct Case {
    int style;
    int16_t result;
  } cases[] = {{11, 1}, {1, 1}, {13, 1}, {12, 0x1C0D}, {15, 1}, {6, 0x1C0D}, {0, 0x1C0D}};
  for (const Case& c : cases) {
    int16_t result = 0;
    EXPECT_EQ(Caught(c.style, result), "Quit Mode: \xE3\x83\x95\xE3\x82\xA1\n") << c.style;
    EXPECT_EQ(result, c.result) << c.style;
  }
}

// The text of `count` cells from (col, row), single-byte codes as
// characters and anything else as '?'.
std::string CellsAt(int col, int row, int count) {
  std::string s;
  for (int i = 0; i < count; ++i) {
    uint16_t code = CodeAt(col + i, row);
    s += code < 0x100 ? static_cast<char>(code) : '?';
  }
  return s;
}
int ColourAt(int col, int row) { return AttrAt(col, row) >> 5; }

class MessageBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetMachineAndApp();
    App.GraphicFrames = 0;
    App.KeyClick = 1;
    // Every setting colour told apart.
    App.WinTitle = 6;
    App.InfoDataColor = 5;
    App.ErrorMes = 2;
    App.WarningMes = 4;
    App.GuideMes = 7;
  }
  // A box with `keys` typed; its result.
  int16_t Box(const char* title, const std::string& text, int style, std::initializer_list<uint16_t> keys) {
    ScriptedKeys feed(ScriptedKeys::WhenOut::Throw);
    feed.Keys(keys);
    return MessageBox(0, 0, 0, title, text.c_str(), style);
  }
  // The box is gone by the time MessageBox returns, so its cells are read
  // while it waits for its answer, RETURN.
  int16_t BoxSeen(const char* title, const std::string& text, int style, std::function<void()> look) {
    ScriptedKeys feed(ScriptedKeys::WhenOut::Throw);
    feed.Do(std::move(look)).Key(kKeyReturn);
    return MessageBox(0, 0, 0, title, text.c_str(), style);
  }
};

TEST_F(MessageBoxTest, TheErrorBoxCellByCell) {
  for (int graphic : {0, 1}) {
    SetUp();
    App.GraphicFrames = static_cast<uint8_t>(graphic);
    PutText(1, 10, std::string(80, '#'));  // what the box covers
    int16_t result = BoxSeen(kErrorTitle, kFileNotFoundText, kErrorStyle, [&] {
      // The frame from (26, 10) to (53, 16), one blanked column each side.
      for (int row = 10; row <= 16; ++row) {
        EXPECT_EQ(CodeAt(25, row), ' ') << row;
        EXPECT_EQ(CodeAt(54, row), ' ') << row;
      }
      EXPECT_EQ(CodeAt(24, 10), '#');
      EXPECT_EQ(CodeAt(55, 10), '#');
      if (!graphic) {
        EXPECT_EQ(CodeAt(26, 10), kBoxCurvedCorners);
        EXPECT_EQ(CodeAt(53, 10), kBoxCurvedCorners + 1);
        EXPECT_EQ(CodeAt(26, 16), kBoxCurvedCorners + 2);
        EXPECT_EQ(CodeAt(53, 16), kBoxCurvedCorners + 3);
        EXPECT_EQ(CodeAt(26, 12), kBoxRightEnd);
        EXPECT_EQ(CodeAt(40, 12), kBoxHorizontal);
        EXPECT_EQ(CodeAt(53, 12), kBoxLeftEnd);
      } else {
        EXPECT_EQ(CodeAt(26, 10), ' ');  // the frame is on the graphic plane
      }
      EXPECT_EQ(CellsAt(27, 11, 26), " Error mode << VUve >>    ");
      for (int col = 28; col <= 37; ++col) EXPECT_EQ(ColourAt(col, 11), 6) << col;
      for (int col = 39; col <= 48; ++col) EXPECT_EQ(ColourAt(col, 11), 5) << col;
      // ファイルが見つかりません from (28, 13): ファ is JIS 2555.
      EXPECT_EQ(CodeAt(27, 13), ' ');
      EXPECT_EQ(CodeAt(28, 13), 0x5505);
      EXPECT_EQ(CodeAt(29, 13), 0xD505);
      for (int col = 28; col <= 51; ++col) EXPECT_EQ(ColourAt(col, 13), 2) << col;
      EXPECT_EQ(CodeAt(52, 13), ' ');
      EXPECT_EQ(CellsAt(28, 14, 24), std::string(24, ' '));
      EXPECT_EQ(CellsAt(29, 15, 14), " Hit any key. ");
      EXPECT_EQ(ColourAt(30, 15), 6);
    });
    EXPECT_EQ(result, static_cast<int16_t>(kKeyReturn)) << graphic;
    EXPECT_EQ(CellsAt(20, 10, 40), std::string(40, '#')) << graphic;
  }
}

TEST_F(MessageBoxTest, Geometry) {
  const std::string longTitle(30, 'T');
  struct Case {
    const char* name;
    std::string title;
    size_t textLength;
    int style;
    int left, right, bottom;
  } cases[] = {
      {"empty text", "Quit Mode", 0, 11, 28, 51, 15},  // 9 + 10 + 1 = 20 wide
      {"under the minimum width", "Q", 3, 1, 31, 48, 16},
      {"65 bytes", "Q", 65, 1, 6, 73, 17},
      {"400 bytes", "Q", 400, 1, 6, 73, 21},
      {"short text, long title", longTitle, 4, 11, 18, 62, 16},  // 30 + 10 + 1
      {"long title alone", longTitle, 4, 1, 23, 56, 16},
  };
  for (const Case& c : cases) {
    SetUp();
    std::string text;
    for (size_t i = 0; i < c.textLength; ++i) text += static_cast<char>('A' + i / 64);
    BoxSeen(c.title.c_str(), text, c.style, [&] {
      EXPECT_EQ(CodeAt(c.left, 10), kBoxCurvedCorners) << c.name;
      EXPECT_EQ(CodeAt(c.right, 10), kBoxCurvedCorners + 1) << c.name;
      EXPECT_EQ(CodeAt(c.left, c.bottom), kBoxCurvedCorners + 2) << c.name;
      EXPECT_EQ(CodeAt(c.right, c.bottom), kBoxCurvedCorners + 3) << c.name;
      EXPECT_EQ(CodeAt(c.left + 4, c.bottom - 1), c.style & 1 ? 'Y' : 'H') << c.name;
      int width = c.right - c.left - 3;
      int lines = c.bottom - 15;
      // Each line holds its w bytes, and nothing beyond six lines shows.
      for (int i = 0; i < lines; ++i) {
        std::string piece = text.substr(static_cast<size_t>(i * width), static_cast<size_t>(width));
        piece.resize(static_cast<size_t>(width), ' ');
        EXPECT_EQ(CellsAt(c.left + 2, 13 + i, width), piece) << c.name << " line " << i;
      }
    });
  }
  // The 65-byte text: the second line holds the one last byte.
  BoxSeen("Q", std::string(64, 'a') + "b", 1, [] { EXPECT_EQ(CellsAt(8, 14, 2), "b "); });
  // The 400-byte text: bytes from 384 on are nowhere on the screen.
  std::string text400(384, 'a');
  text400 += std::string(16, 'Z');
  BoxSeen("Q", text400, 1, [] {
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(CellsAt(1, row, 80).find('Z'), std::string::npos) << row;
  });
}

TEST_F(MessageBoxTest, GivenPlaceAndWidth) {
  struct Case {
    int left, top, width;
    int l, t, right;
  } cases[] = {
      {5, 3, 20, 5, 3, 28},     // fits: as given
      {2, 2, 14, 2, 2, 19},     // the least place
      {60, 3, 20, 28, 10, 51},  // would pass column 79: centred
      {5, 20, 20, 28, 10, 51},  // would pass row 24: centred
      {0, 3, 20, 28, 10, 51},   // left 0: centred
      {5, 1, 20, 28, 10, 51},   // top 1: centred
      {5, 3, 10, 5, 3, 28},     // width under 14: the text's length, 20
      {5, 3, 80, 5, 3, 72},     // width over 64: 64
  };
  for (const Case& c : cases) {
    SetUp();
    ScriptedKeys feed(ScriptedKeys::WhenOut::Throw);
    feed.Do([&] {
          EXPECT_EQ(CodeAt(c.l, c.t), kBoxCurvedCorners) << c.left << "," << c.top << "," << c.width;
          EXPECT_EQ(CodeAt(c.right, c.t), kBoxCurvedCorners + 1) << c.left << "," << c.top << "," << c.width;
          EXPECT_EQ(CellsAt(c.l + 2, c.t + 1, 1), "Q");
        })
        .Key(kKeyReturn);
    MessageBox(c.left, c.top, c.width, "Q", std::string(20, 'x').c_str(), 2);
  }
}

TEST_F(MessageBoxTest, StylesChooseColoursPromptAndTitleText) {
  struct Case {
    int style;
    int textColour;
    bool yesNo;
    bool titleText;
  } cases[] = {
      {11, 7, true, true},  {12, 2, false, true}, {15, 4, true, true},
      {13, 2, true, true},  {6, 4, false, false}, {0, 7, false, false},
  };
  for (const Case& c : cases) {
    SetUp();
    // "Mode" and a 20-byte text: w = 20 with the title text, L = 28.
    BoxSeen("Mode", std::string(20, 'x'), c.style, [&] {
      EXPECT_EQ(ColourAt(30, 13), c.textColour) << c.style;
      EXPECT_EQ(CellsAt(32, 15, 10), c.yesNo ? "Yes or No?" : "Hit any ke") << c.style;
      EXPECT_EQ(CellsAt(35, 11, 10), c.titleText ? "<< VUve >>" : std::string(10, ' ')) << c.style;
    });
  }
  // A colour of 10 or more shows reversed.
  SetUp();
  App.WinTitle = 13;
  BoxSeen("Mode", std::string(20, 'x'), 1, [] {
    EXPECT_EQ(AttrAt(30, 11), 3 << 5 | kAttrShown | kEffectReverse);
  });
}

TEST_F(MessageBoxTest, YesNoAnswers) {
  struct Case {
    const char* name;
    std::initializer_list<uint16_t> keys;
    int16_t answer;
  } cases[] = {
      {"Y", {0x1559}, 1},
      {"y", {0x1579}, 1},
      {"kana Y", {kKeyKanaY}, 1},
      {"RETURN", {kKeyReturn}, 1},
      {"ESC", {kKeyEsc}, 0},
      {"N", {0x2E4E}, 0},
      {"n", {0x2E6E}, 0},
      {"space", {kKeySpace}, 0},
      {"a, then y", {0x1D61, 0x1579}, 1},
      {"kana N and f1, then ESC", {0x2ED0, kKeyF1, kKeyEsc}, 0},
      {"CTRL+Y, then n", {kKeyCtrlY, 0x2E6E}, 0},
  };
  for (const Case& c : cases) {
    SetUp();
    ScriptedKeys keys(ScriptedKeys::WhenOut::Throw);
    keys.Keys(c.keys);
    EXPECT_EQ(MessageBox(0, 0, 0, "Quit Mode", "x", 11), c.answer) << c.name;
    EXPECT_EQ(keys.Clicks(), static_cast<int>(c.keys.size())) << c.name;  // every key clicks
    EXPECT_EQ(keys.Left(), 0u) << c.name;
  }
}

TEST_F(MessageBoxTest, AnyKeyBoxReturnsTheKeyThatClosedIt) {
  for (uint16_t key : {kKeyReturn, kKeyEsc, uint16_t{0x1D61}, kKeyF1, uint16_t{0x2ED0}}) {
    SetUp();
    ScriptedKeys keys(ScriptedKeys::WhenOut::Throw);
    keys.Keys({key, kKeyEsc});
    EXPECT_EQ(static_cast<uint16_t>(MessageBox(0, 0, 0, kErrorTitle, "x", 12)), key);
    EXPECT_EQ(keys.Clicks(), 1);
    EXPECT_EQ(keys.Left(), 1u);  // the next key is left for the next reader
  }
}

TEST_F(MessageBoxTest, NoClickWithoutKeyClick) {
  App.KeyClick = 0;
  ScriptedKeys keys(ScriptedKeys::WhenOut::Throw);
  keys.Keys({0x1D61, kKeyReturn});
  EXPECT_EQ(MessageBox(0, 0, 0, "Quit Mode", "x", 11), 1);
  EXPECT_EQ(keys.Clicks(), 0);
}

TEST_F(MessageBoxTest, TwoByteCharacterAcrossTheLineEnd) {
  // 63 bytes, then ア (83h 41h) across the 64th byte, then "b": W = 64,
  // L = 6. The lead byte ends line one and is dropped; the trail byte
  // starts line two as the single-byte "A".
  std::string text = std::string(63, 'a') + "\x83\x41" + "b";
  BoxSeen("Q", text, 2, [] {
    EXPECT_EQ(CodeAt(8 + 62, 13), 'a');
    EXPECT_EQ(CodeAt(8 + 63, 13), ' ');
    EXPECT_EQ(CellsAt(8, 14, 3), "Ab ");
  });
}

TEST_F(MessageBoxTest, WaitAnswerWithModeZeroReturnsEveryKey) {
  ScriptedKeys keys(ScriptedKeys::WhenOut::Throw);
  keys.Keys({kKeyF1, 0x1D61, kKeyUp});
  EXPECT_EQ(WaitAnswer(0), static_cast<int16_t>(kKeyF1));
  EXPECT_EQ(WaitAnswer(0), 0x1D61);
  EXPECT_EQ(WaitAnswer(2), static_cast<int16_t>(kKeyUp));
  EXPECT_EQ(keys.Clicks(), 3);
}

// A screen where every cell and pixel shows what covered it.
void FillScreen() {
  for (uint16_t row = 1; row <= 25; ++row)
    for (uint16_t col = 1; col <= 80; ++col) PutCell(col, row, static_cast<uint16_t>('A' + (col + row) % 26));
  SetAttrRect(1, 1, 80, 25, 3, 0);
  for (int16_t y = 0; y < 400; y += 8) FillBox(0, y, 639, static_cast<int16_t>(y + 3), 5);
}

struct Screen {
  std::array<uint16_t, 2000> codes, attrs;
  std::array<std::array<pc98::Plane, 4>, 2> pages;
};
std::unique_ptr<Screen> TakeScreen() {
  auto s = std::make_unique<Screen>();
  for (uint16_t i = 0; i < 2000; ++i) {
    s->codes[i] = pc98::PeekWord(pc98::kTextCodeSegment, static_cast<uint16_t>(i * 2));
    s->attrs[i] = pc98::PeekWord(pc98::kTextAttrSegment, static_cast<uint16_t>(i * 2));
  }
  s->pages = pc98::Display().pages;
  return s;
}

TEST_F(MessageBoxTest, TheScreenIsAsBeforeAfterTheBox) {
  for (int graphic : {0, 1}) {
    SetUp();
    App.GraphicFrames = static_cast<uint8_t>(graphic);
    FillScreen();
    auto before = TakeScreen();
    bool changed = false;
    BoxSeen(kErrorTitle, std::string(300, 'x'), kErrorStyle,
            [&] { changed = TakeScreen()->codes != before->codes; });
    EXPECT_TRUE(changed) << graphic;
    auto after = TakeScreen();
    EXPECT_EQ(after->codes, before->codes) << graphic;
    EXPECT_EQ(after->attrs, before->attrs) << graphic;
    EXPECT_TRUE(after->pages == before->pages) << graphic;
  }
}

TEST_F(MessageBoxTest, RefusedPanelStillAsksAndAnswers) {
  ASSERT_EQ(OpenPanel(2, 2, 10, 8, 0), 0);  // one panel already open
  ScriptedKeys keys(ScriptedKeys::WhenOut::Throw);
  keys.Keys({0x1579});
  EXPECT_EQ(MessageBox(0, 0, 0, "Quit Mode", "x", 11), 1);
}

}  // namespace
