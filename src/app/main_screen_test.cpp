#include "app/main_screen.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <utility>

#include "app/frames.h"
#include "app/record_preview.h"
#include "app/title.h"
#include "pc98/busy.h"
#include "screen/test_machine.h"
#include "screen/text_screen.h"

namespace {

// Attributes of the colours picked here, plain and reversed.
constexpr uint8_t kText = 0x41, kTextRev = 0x45;   // TextColor 2
constexpr uint8_t kWhiteRev = 0xE5;
constexpr uint8_t kMark = 0xC1, kMarkRev = 0xC5;   // MarkColor 6
constexpr uint8_t kHead = 0x61, kHeadRev = 0x65;   // HeadColor 3
constexpr uint8_t kValue = 0xA1;                   // ValueColor 5

class MainScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetMachineAndApp();
    FrameMarginX = FrameMarginY = 0;
    App.TextColor = 2;
    App.MarkColor = 6;
    App.HeadColor = 3;
    App.ValueColor = 5;
    App.Mode = kCsvToData;
    SetText(App.InputNames[0], "KXmadd.K3");
    SetText(App.OutputNames[0], "KXmadd.DAT");
    SetText(App.InputNames[1], "A:\\IN.DAT");
    SetText(App.OutputNames[1], "A:\\OUT.K3");
    ClearRect(1, 1, 80, 25);
  }
  static void Draw(uint8_t graphic) {
    App.GraphicFrames = graphic;
    DrawMainScreen();
  }
  static std::string TextAt(int col, int row, size_t n) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s += static_cast<char>(CodeAt(col + static_cast<int>(i), row) & 0xFF);
    return s;
  }
  static void ExpectAttrs(int from, int to, int row, uint8_t attr) {
    for (int col = from; col <= to; ++col) EXPECT_EQ(AttrAt(col, row), attr) << col << "," << row;
  }
};

struct Placed {
  int col, row;
  const char* text;
};

// The texts of the zones that are the same in both looks.
const Placed kCommonTexts[] = {
    // The hot letter K, the key that selects the lower line, is written over
    // its first letter.
    {8, 3, "CSV to VEz"},  {8, 5, "KEz to CSV"},    {2, 7, "CSV File Covertor"}, {8, 8, "for RUzevorar"},
    {24, 6, " input"},     {24, 8, "output"},       {32, 6, "KXmadd.K3"},        {32, 8, "KXmadd.DAT"},
    {6, 10, "Edit sequence"}, {23, 10, "Read"},     {30, 10, "Name"},            {37, 10, "Post"},
    {44, 10, "Tel1"},      {51, 10, "Tel2"},        {58, 10, "Addr"},            {65, 10, "Note"},
    {72, 10, "Null"},      {6, 12, "1st"},          {6, 18, "4th"},              {6, 24, "7th"},
    {14, 12, "Read"},      {14, 20, "Tel2"},        {14, 24, "Note"},
};

TEST_F(MainScreenTest, TextLookZones) {
  Draw(0);
  for (const Placed& p : kCommonTexts)
    EXPECT_EQ(TextAt(p.col, p.row, std::string(p.text).size()), p.text) << p.col << "," << p.row;
  EXPECT_EQ(TextAt(41, 1, 8), "Ver 1.04");
  EXPECT_EQ(CodeAt(4, 1), 0x4B03);  // Ｋ, left half
  EXPECT_EQ(CodeAt(5, 1), 0xCB03);
  EXPECT_EQ(TextAt(37, 3, 4), "Quit");
  EXPECT_EQ(TextAt(46, 3, 4), "eXec");
  EXPECT_EQ(TextAt(52, 3, 7), "f1 Mode");
  EXPECT_EQ(TextAt(73, 3, 4), "Edit");
  EXPECT_EQ(TextAt(3, 3, 2), "\xDB\xDB");
  EXPECT_EQ(TextAt(3, 5, 2), "\xDB\xDB");

  // The title bar, its gaps at columns 3 and 78, the title reversed cyan.
  ExpectAttrs(1, 2, 1, kWhiteRev);
  ExpectAttrs(3, 3, 1, 0xE1);
  ExpectAttrs(4, 11, 1, 0xA5);
  ExpectAttrs(12, 77, 1, kWhiteRev);
  ExpectAttrs(78, 78, 1, 0xE1);
  ExpectAttrs(79, 80, 1, kWhiteRev);

  // Frames and rules.
  const struct {
    int col, row;
    uint16_t code;
  } boxes[] = {{1, 2, 0x98},  {21, 6, 0x9B},  {1, 4, 0x93},  {21, 4, 0x92},  {22, 5, 0x98},
               {80, 9, 0x9B}, {22, 7, 0x93},  {80, 7, 0x92}, {31, 5, 0x91},  {31, 7, 0x8F},
               {31, 9, 0x90}, {31, 6, 0x96},  {1, 11, 0x98}, {21, 11, 0x91}, {21, 25, 0x90},
               {1, 13, 0x93}, {21, 13, 0x8F}, {80, 13, 0x92}, {50, 23, 0x95}, {21, 24, 0x96},
               {33, 2, 0x98}, {41, 4, 0x9B},  {69, 2, 0x98}, {77, 4, 0x9B}};
  for (const auto& b : boxes) EXPECT_EQ(CodeAt(b.col, b.row), b.code) << b.col << "," << b.row;
  EXPECT_EQ(AttrAt(50, 23), 0x81);  // LINE_COLOR 4

  // The direction panel for Mode 0, the names, the field row, the columns.
  ExpectAttrs(2, 20, 3, kMarkRev);
  ExpectAttrs(2, 7, 5, kText);
  ExpectAttrs(8, 8, 5, kHead);
  ExpectAttrs(9, 20, 5, kText);
  ExpectAttrs(32, 40, 6, kValue);
  ExpectAttrs(32, 41, 8, kValue);
  ExpectAttrs(6, 18, 10, kHeadRev);
  for (int c = 1; c <= 8; ++c) {
    ExpectAttrs(7 * c + 15, 7 * c + 20, 10, kTextRev);
    ExpectAttrs(7 * c + 21, 7 * c + 21, 10, kHeadRev);  // between the labels
  }
  ExpectAttrs(19, 21, 10, kHeadRev);
  ExpectAttrs(2, 13, 12, kText);
  ExpectAttrs(14, 17, 12, kValue);
  ExpectAttrs(18, 20, 12, kHead);
  ExpectAttrs(37, 37, 3, kHead);
  ExpectAttrs(52, 54, 3, kMark);
  ExpectAttrs(38, 40, 3, kText);
}

TEST_F(MainScreenTest, TextLookModeOne) {
  App.Mode = kDataToCsv;
  Draw(0);
  ExpectAttrs(2, 20, 5, kMarkRev);
  ExpectAttrs(2, 7, 3, kText);
  ExpectAttrs(8, 8, 3, kHead);
  ExpectAttrs(9, 20, 3, kText);
  EXPECT_EQ(TextAt(32, 6, 9), "A:\\IN.DAT");
  EXPECT_EQ(TextAt(32, 8, 9), "A:\\OUT.K3");
}

TEST_F(MainScreenTest, ModePanelClearsLongerNames) {
  Draw(0);
  App.Mode = kDataToCsv;
  SetText(App.InputNames[1], "X");
  ShowModePanel();
  EXPECT_EQ(TextAt(32, 6, 3), "X  ");
  EXPECT_EQ(AttrAt(33, 6), 0xE1);
}

TEST_F(MainScreenTest, GraphicLookZones) {
  Draw(1);
  for (const Placed& p : kCommonTexts)
    EXPECT_EQ(TextAt(p.col, p.row, std::string(p.text).size()), p.text) << p.col << "," << p.row;
  EXPECT_EQ(TextAt(40, 1, 8), "Ver 1.04");
  EXPECT_EQ(TextAt(37, 4, 4), "Quit");
  EXPECT_EQ(TextAt(73, 4, 4), "Edit");
  EXPECT_EQ(TextAt(4, 1, 8), "        ");  // the title is on the plane
  for (int row = 1; row <= 25; ++row)
    for (int col = 1; col <= 80; ++col) {
      uint16_t code = CodeAt(col, row);
      ASSERT_FALSE(code >= 0x8F && code <= 0x9F) << col << "," << row;
    }
  ExpectAttrs(6, 18, 10, kHead);  // no reversed bar
  EXPECT_EQ(FrameMarginX, 11);
  EXPECT_EQ(FrameMarginY, 0);

  // Title in slot 11 over its shadow in slot 8, inside the title frame.
  EXPECT_GT(CountPixels(27, 0, 100, 15, 11), 40);
  EXPECT_GT(CountPixels(30, 2, 100, 15, 8), 10);
  EXPECT_EQ(CountPixels(18, 1, 26, 15, 11), 0);
  // Lamps: Mode 0 lights "CSV to VEz".
  EXPECT_EQ(CountPixels(33, 38, 43, 41, 6), 44);
  EXPECT_EQ(CountPixels(33, 70, 43, 73, 7), 44);
  // The five dark command bars, the raised preview frames.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(CountPixels(289 + 72 * i, 35, 303 + 72 * i, 37, 7), 45) << i;
  EXPECT_EQ(PixelAt(165, 166), 10);
  EXPECT_EQ(PixelAt(635, 194), 9);
  // The three raised frames across the title row, a whole row high.
  for (auto [x1, x2] : {std::pair{1, 15}, {17, 623}, {625, 639}}) {
    EXPECT_EQ(PixelAt(x1, 0), 10) << x1;
    EXPECT_EQ(PixelAt(x1, 15), 10) << x1;
    EXPECT_EQ(PixelAt(x2, 16), 9) << x2;
    EXPECT_EQ(PixelAt(x2, 1), 9) << x2;
  }
  // The outlined command boxes.
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(PixelAt(72 * i + 261, 30), 10) << i;
    EXPECT_EQ(PixelAt(72 * i + 331, 66), 9) << i;
    EXPECT_EQ(PixelAt(72 * i + 260, 29), 8) << i;
    EXPECT_EQ(PixelAt(72 * i + 332, 67), 8) << i;
  }
  // The pressed direction and the raised one, each outlined.
  EXPECT_EQ(PixelAt(18, 29), 9);
  EXPECT_EQ(PixelAt(18, 61), 10);
  EXPECT_EQ(PixelAt(17, 28), 8);
}

TEST_F(MainScreenTest, GraphicLookModeOneSwapsTheLamps) {
  App.Mode = kDataToCsv;
  Draw(1);
  EXPECT_EQ(CountPixels(33, 38, 43, 41, 7), 44);
  EXPECT_EQ(CountPixels(33, 70, 43, 73, 6), 44);
  EXPECT_EQ(PixelAt(18, 29), 10);
  EXPECT_EQ(PixelAt(18, 61), 9);
}

TEST_F(MainScreenTest, FieldRowMarks) {
  Draw(0);
  ShowFieldRow(8);
  ExpectAttrs(71, 76, 10, kMark);
  ExpectAttrs(64, 69, 10, kTextRev);
  ExpectAttrs(22, 27, 10, kTextRev);
  ShowFieldRow(0);
  ExpectAttrs(71, 76, 10, kTextRev);

  ResetMachineAndApp();
  App.GraphicFrames = 1;
  ShowFieldRow(8);
  EXPECT_EQ(PixelAt(557, 144), 9);
  EXPECT_EQ(PixelAt(165, 144), 10);
}

TEST_F(MainScreenTest, ColumnRowsMark) {
  Draw(0);
  ShowColumnRows(3);
  ExpectAttrs(2, 20, 16, kMarkRev);
  ExpectAttrs(2, 13, 14, kText);
  ExpectAttrs(14, 20, 14, kHead);

  ResetMachineAndApp();
  App.GraphicFrames = 1;
  ShowColumnRows(3);
  EXPECT_EQ(CountPixels(17, 246, 27, 249, 6), 44);
  EXPECT_EQ(CountPixels(17, 214, 27, 217, 7), 44);
  EXPECT_EQ(PixelAt(5, 230), 9);  // sunken frame of position 3
  EXPECT_EQ(PixelAt(5, 198), 10);
}

TEST_F(MainScreenTest, RecordPreviewFollowsTheSequence) {
  Draw(0);
  App.Sequence = {2, 8, 2, 7, 8, 8, 1};
  std::string name = "\x8E\x52\x93\x63 Taro";
  SetText(App.Record.fields[1], name);
  SetText(App.Record.fields[0], "yamada");
  PutText(23, 14, "stale text");
  ShowRecordPreview();
  EXPECT_EQ(TextAt(23, 12, name.size()), TextAt(23, 16, name.size()));
  EXPECT_EQ(CodeAt(23, 12), 0x331B);  // JIS 3B33h, left half
  EXPECT_EQ(CodeAt(24, 12), 0xB31B);
  EXPECT_EQ(TextAt(27, 12, 5), " Taro");
  EXPECT_EQ(TextAt(23, 14, 10), std::string(10, ' '));
  EXPECT_EQ(TextAt(23, 24, 6), "yamada");
  ExpectAttrs(23, 28, 24, kText);
  EXPECT_EQ(AttrAt(29, 24), 0xE1);
}

TEST_F(MainScreenTest, RecordPreviewDrawsNothingInABatchRun) {
  App.BatchRun = 1;
  PutText(23, 12, "kept");
  SetText(App.Record.fields[0], "yamada");
  ShowRecordPreview();
  EXPECT_EQ(TextAt(23, 12, 4), "kept");
}

// Between presentations the entry's preview is kept, not drawn; a flush
// draws the entry as it was kept, whatever the record holds since.
TEST_F(MainScreenTest, EntryPreviewKeptUntilFlushed) {
  Draw(0);
  PutText(23, 12, "stale");
  SetText(App.Record.fields[0], "first");
  PreviewEntry();  // no host: nothing is presented
  EXPECT_EQ(TextAt(23, 12, 5), "stale");
  SetText(App.Record.fields[0], "half read");
  FlushRecordPreview();
  EXPECT_EQ(TextAt(23, 12, 9), "first    ");
  PutText(23, 12, "stale");
  FlushRecordPreview();  // nothing kept any more
  EXPECT_EQ(TextAt(23, 12, 5), "stale");

  // Due: drawn at once, and once only until the host has presented; the
  // entries after it are kept.
  int presented = 0;
  pc98::SetBusyHook([&] { ++presented; });
  std::this_thread::sleep_for(std::chrono::milliseconds(pc98::kPresentIntervalMs + 30));
  PreviewEntry();
  EXPECT_EQ(TextAt(23, 12, 9), "half read");
  SetText(App.Record.fields[0], "second");
  PreviewEntry();
  EXPECT_EQ(TextAt(23, 12, 9), "half read");
  pc98::Busy();
  EXPECT_EQ(presented, 1);
  SetText(App.Record.fields[0], "third");
  std::this_thread::sleep_for(std::chrono::milliseconds(pc98::kPresentIntervalMs + 30));
  PreviewEntry();  // due again: drawn
  pc98::SetBusyHook(nullptr);
  EXPECT_EQ(TextAt(23, 12, 9), "third    ");
  FlushRecordPreview();  // nothing kept since
  EXPECT_EQ(TextAt(23, 12, 9), "third    ");
}

TEST_F(MainScreenTest, TitleOutsideTheScreenDrawsNothing) {
  for (uint8_t look : {0, 1}) {
    App.GraphicFrames = look;
    DrawTitle(0, 1, kProgramTitle);
    DrawTitle(4, 26, kProgramTitle);
    DrawTitle(81, 1, kProgramTitle);
    EXPECT_EQ(CountAllPixels(0), 640 * 400);
    for (int col = 1; col <= 80; ++col) ASSERT_EQ(AttrAt(col, 1), 0xE1);
  }
}

TEST_F(MainScreenTest, WideTextSteps16Pixels) {
  App.GraphicFrames = 1;
  DrawWideText("\x82\x60\x82\x60", 100, 100, 4);
  int left = CountPixels(100, 100, 115, 115, 4);
  EXPECT_GT(left, 0);
  EXPECT_EQ(CountPixels(116, 100, 131, 115, 4), left);
  EXPECT_EQ(CountAllPixels(4), 2 * left);
}

}  // namespace
