#include "app/file_name_dialog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/main_screen.h"
#include "input/drive_monitor.h"
#include "input/keyboard.h"
#include "msdos/drive_tables.h"
#include "pc98/floppy_controllers.h"
#include "pc98/system_port.h"
#include "screen/test_machine.h"
#include "screen/text_screen.h"
#include "support/scripted_keys.h"
#include "support/temp_drive_test.h"

namespace {

constexpr uint8_t kTextAttr = 0x41;   // TextColor 2
constexpr uint8_t kValueAttr = 0xA1;  // ValueColor 5
constexpr uint8_t kYellow = 0xC1;
constexpr uint8_t kCyan = 0xA1, kCyanChosen = 0xA5, kBlue = 0x21;
constexpr KeyCode kKeyY = 0x1579, kKeyN = 0x2E6E;

const std::string kInput = "A:\\KX\\IN.K3";
const std::string kOutput = "A:\\KX\\OUT.DAT";  // no such file yet
// ファイルが見つかりません, ファイルが既にあります, パス名が長すぎます
const std::string kNotFound =
    "\x83\x74\x83\x40\x83\x43\x83\x8B\x82\xAA\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1";
const std::string kExists =
    "\x83\x74\x83\x40\x83\x43\x83\x8B\x82\xAA\x8A\xF9\x82\xC9\x82\xA0\x82\xE8\x82\xDC\x82\xB7";
const std::string kTooLong = "\x83\x70\x83\x58\x96\xBC\x82\xAA\x92\xB7\x82\xB7\x82\xAC\x82\xDC\x82\xB7";

class FileNameDialogTest : public TempDriveTest {
 protected:
  void SetUp() override {
    ResetMachineAndApp();
    pc98::ResetSystemPort();
    TempDriveTest::SetUp();
    pc98::ResetFloppyControllers();
    ResetDriveMonitor();
    App.GraphicFrames = 0;
    App.TextColor = 2;
    App.MarkColor = 6;
    App.HeadColor = 3;
    App.ValueColor = 5;
    App.Mode = kCsvToData;
    SetText(App.DataDir, "A:\\KX\\");
    SetText(App.InputNames[kCsvToData], kInput);
    SetText(App.OutputNames[kCsvToData], kOutput);
    Write("KX/IN.K3", "\"a\"\r\n");
    Write("KX/OLD.DAT", "");
    Write("KX/OTHER.K3", "");
    msdos::SetUpDriveTables();
    DrawMainScreen();
  }
  void TearDown() override {
    pc98::SetPollWatch(nullptr);
    TempDriveTest::TearDown();
  }

  // Another drive on a folder of the temporary directory (made unless it
  // is a floppy drive without its disk).
  void AddDrive(char letter, msdos::DriveKind kind, bool present = true) {
    std::string folder = HostPath(std::string("drive") + letter);
    if (present) std::filesystem::create_directory(folder);
    msdos::MapDrive(letter, folder, kind);
    msdos::SetUpDriveTables();
  }

  // n cells of a row as single-byte characters, blanks at the end dropped.
  static std::string RowText(int col, int row, int n = 48) {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>(CodeAt(col + i, row) & 0xFF);
    return s.substr(0, s.find_last_not_of(' ') + 1);
  }
  static void ExpectAttrs(int from, int to, int row, uint8_t attr) {
    for (int col = from; col <= to; ++col) EXPECT_EQ(AttrAt(col, row), attr) << col << "," << row;
  }
  // Both rows show the stored names in ValueColor, the rest of the field blank.
  static void ExpectStoredNamesShown() {
    for (int row : {6, 8}) {
      std::string name(Text(row == 6 ? App.InputNames[App.Mode] : App.OutputNames[App.Mode]));
      EXPECT_EQ(RowText(32, row), name) << row;
      ExpectAttrs(32, 31 + static_cast<int>(name.size()), row, kValueAttr);
    }
  }

  // Whether a snapshot shows the Shift-JIS text in consecutive cells of a
  // row: the cell codes are worked out by writing the text to a spare row.
  static bool Shows(const ScreenAtWait& at, const std::string& sjis) {
    std::vector<uint16_t> saved, codes;
    for (int col = 1; col <= 80; ++col) saved.push_back(CodeAt(col, 25));
    PutText(1, 25, sjis);
    for (int col = 1; col <= static_cast<int>(sjis.size()); ++col) codes.push_back(CodeAt(col, 25));
    for (int col = 1; col <= 80; ++col)
      pc98::PokeWord(pc98::kTextCodeSegment, CellOffset(static_cast<uint16_t>(col), 25), saved[col - 1]);
    for (int row = 1; row <= 25; ++row)
      for (int col = 1; col + static_cast<int>(codes.size()) - 1 <= 80; ++col) {
        bool all = true;
        for (size_t i = 0; i < codes.size() && all; ++i)
          all = at.Code(col + static_cast<int>(i), row) == codes[i];
        if (all) return true;
      }
    return false;
  }
  static bool ShowsAny(const ScriptedKeys& keys, const std::string& sjis) {
    for (const ScreenAtWait& at : keys.Waits())
      if (Shows(at, sjis)) return true;
    return false;
  }

  static int16_t EditName(NameSlot& name, const char* dataDir = "A:\\KX\\", uint16_t row = 6) {
    return EditFileName(32, row, 47, name.data(), dataDir);
  }
};

TEST(HasDrivePrefix, LetterAndColon) {
  const struct {
    const char* path;
    bool prefix;
  } cases[] = {
      {"A:\\X", true}, {"z:", true},   {"B:", true},    {"a:x", true},   {"1:", false},
      {"@:", false},   {"[:", false},  {"`:", false},   {"{:", false},   {"A", false},
      {"", false},     {"AB:", false}, {"\\A:", false}, {"\xC1:", false}, {"\x82\x60:", false},
  };
  for (const auto& c : cases) EXPECT_EQ(HasDrivePrefix(c.path), c.prefix) << c.path;
}

TEST_F(FileNameDialogTest, NamesWithoutADriveGoIntoTheDataDirectory) {
  const struct {
    const char* dataDir;
    const char* name;
    const char* completed;
  } cases[] = {
      {"A:\\KX\\", "NEW.CSV", "A:\\KX\\NEW.CSV"},
      {"A:\\KX\\", "\\TMP\\X.CSV", "A:\\KX\\TMP\\X.CSV"},
      {"A:\\KX\\", "B:X.CSV", "B:X.CSV"},
      {"A:\\KX\\", "C:\\X.CSV", "C:\\X.CSV"},
      {"A:\\KX\\", "b:x.csv", "b:x.csv"},
      {"A:\\KX", "F.CSV", "A:\\KX\\F.CSV"},
      {"A:\\", "F.CSV", "A:\\F.CSV"},
  };
  for (const auto& c : cases) {
    NameSlot name{};
    SetText(name, c.name);
    ScriptedKeys keys;
    keys.Key(kKeyReturn);
    EXPECT_EQ(EditName(name, c.dataDir), 1) << c.name;
    EXPECT_EQ(Text(name), c.completed) << c.dataDir << " " << c.name;
    EXPECT_EQ(RowText(32, 6), c.completed);
    ExpectAttrs(32, 31 + static_cast<int>(strlen(c.completed)), 6, kTextAttr);
    EXPECT_TRUE(keys.AllTaken());
    EXPECT_FALSE(keys.RanOut());
  }
}

TEST_F(FileNameDialogTest, TypedNameIsEditedInItsFieldAndCompleted) {
  NameSlot name{};
  ScriptedKeys keys;
  keys.Type("new.csv").Key(kKeyReturn);
  EXPECT_EQ(EditName(name), 1);
  EXPECT_EQ(Text(name), "A:\\KX\\new.csv");
  // Editing starts with the field blank and the cursor in its first cell.
  EXPECT_EQ(keys.Wait(0).Text(32, 6, 10), std::string(10, ' '));
  EXPECT_TRUE(keys.Wait(0).cursorShown);
  EXPECT_EQ(keys.Wait(0).CursorRow(), 6);
  EXPECT_EQ(keys.Wait(0).CursorCol(), 32);
  EXPECT_EQ(keys.Wait(7).Text(32, 6, 7), "new.csv");
  EXPECT_FALSE(pc98::Display().cursorShown);
}

TEST_F(FileNameDialogTest, DownTakesTheNameAsReturnDoesAndCompletesIt) {
  NameSlot name{};
  SetText(name, "NEW.CSV");
  ScriptedKeys keys;
  keys.Key(kKeyDown);
  EXPECT_EQ(EditName(name), 0x3D00);
  EXPECT_EQ(Text(name), "A:\\KX\\NEW.CSV");
}

TEST_F(FileNameDialogTest, EndKeysOfTheEditorAsResults) {
  const struct {
    KeyCode key;
    int16_t result;
  } cases[] = {
      {kKeyEsc, 0x1B},       {kKeyUp, 0x3A00},   {kKeyCtrlE, 0x3A00},   {kKeyCtrlY, 0x3A00},
      {kKeyCtrlN, 0x3D00},   {kKeyDown, 0x3D00}, {kKeyReturn, 1},       {kKeyCtrlX, 0x2A18},
      {kKeyHomeClr, 0x3E00}, {kKeyCtrlJ, 0x230A},
  };
  for (const auto& c : cases) {
    NameSlot name{};
    SetText(name, "B:\\F.CSV");
    ScriptedKeys keys;
    keys.Key(c.key);
    EXPECT_EQ(EditName(name), c.result) << std::hex << c.key;
    EXPECT_EQ(Text(name), "B:\\F.CSV");
  }
  // ESC after a change leaves the dialog too; the typed text stays in the
  // buffer for the caller to drop.
  NameSlot name{};
  SetText(name, "B:\\F.CSV");
  ScriptedKeys keys;
  keys.Type("X").Key(kKeyEsc);
  EXPECT_EQ(EditName(name), 0x1B);
  EXPECT_EQ(Text(name), "B:\\F.CSVX");
}

TEST_F(FileNameDialogTest, NamesThatDoNotFitOnceCompletedEndTheProgram) {
  const struct {
    const char* dataDir;
    std::string name;
    bool fits;
  } cases[] = {
      {"A:\\KX\\", std::string(47, 'N'), false},  // 47 characters without a drive
      {"A:\\KX\\", std::string(42, 'N'), false},  // 6 + 42 is above 47
      {"A:\\KX\\", std::string(41, 'N'), true},   // A:\KX\ and 41: 47 exactly
      {"A:\\KX", std::string(42, 'N'), false},    // the added backslash makes 48
      {"A:\\KX", "\\" + std::string(41, 'N'), true},
      // The lengths of the two as given are compared first, so the
      // backslash that is then dropped still counts.
      {"A:\\KX\\", "\\" + std::string(41, 'N'), false},
  };
  for (const auto& c : cases) {
    NameSlot name{};
    SetText(name, c.name);
    ScriptedKeys keys;
    keys.Key(kKeyReturn).Key(kKeyReturn);
    int16_t r = EditName(name, c.dataDir);
    if (c.fits) {
      EXPECT_EQ(r, 1) << c.name;
      EXPECT_EQ(Text(name).size(), 47u);
      EXPECT_FALSE(ShowsAny(keys, kTooLong));
    } else {
      EXPECT_EQ(r, -1) << c.dataDir << " " << c.name;
      EXPECT_EQ(Text(name), c.name);  // as typed
      ASSERT_EQ(keys.Waits().size(), 2u) << c.name;
      EXPECT_TRUE(Shows(keys.Wait(1), kTooLong));
      EXPECT_TRUE(Shows(keys.Wait(1), "Error mode"));
    }
  }
}

TEST_F(FileNameDialogTest, ReturnOnAnUnchangedExistingInputGoesOnWithoutAMessage) {
  ScriptedKeys keys;
  keys.Key(kKeyReturn).Key(kKeyEsc);
  EXPECT_EQ(FileNameDialog(), 0);
  ASSERT_EQ(keys.Waits().size(), 2u);
  EXPECT_EQ(keys.Wait(0).CursorRow(), 6);
  EXPECT_EQ(keys.Wait(1).CursorRow(), 8);  // in the output field
  EXPECT_FALSE(ShowsAny(keys, "Error mode"));
  EXPECT_FALSE(keys.RanOut());
  EXPECT_EQ(Text(App.InputNames[kCsvToData]), kInput);
  EXPECT_EQ(Text(App.OutputNames[kCsvToData]), kOutput);
  ExpectStoredNamesShown();
  EXPECT_FALSE(pc98::Display().cursorShown);
}

TEST_F(FileNameDialogTest, AnExistingOutputIsTakenOnlyAfterYes) {
  const struct {
    const char* start;  // the output name when the dialog opens
    const char* typed;  // typed over it, or nothing
    KeyCode answer;
    const char* stored;
    bool repainted;
  } cases[] = {
      {"A:\\KX\\OLD.DAT", "", kKeyY, "A:\\KX\\OLD.DAT", true},
      {"A:\\KX\\OLD.DAT", "", kKeyN, "A:\\KX\\OLD.DAT", false},
      {"A:\\KX\\OUT.DAT", "OTHER.K3", kKeyY, "A:\\KX\\OTHER.K3", true},
      {"A:\\KX\\OUT.DAT", "OTHER.K3", kKeyReturn, "A:\\KX\\OTHER.K3", true},
      // No ends the dialog at once: the name is not taken and the row
      // keeps what was typed until the menu shows the names again.
      {"A:\\KX\\OUT.DAT", "OTHER.K3", kKeyN, "A:\\KX\\OUT.DAT", false},
      {"A:\\KX\\OUT.DAT", "OTHER.K3", kKeyEsc, "A:\\KX\\OUT.DAT", false},
  };
  for (const auto& c : cases) {
    SetUp();
    SetText(App.OutputNames[kCsvToData], c.start);
    ScriptedKeys keys;
    keys.Key(kKeyReturn);
    if (*c.typed) {
      for (size_t i = 0; i < strlen(c.start); ++i) keys.Key(kKeyBs);
      keys.Type(c.typed);
    }
    keys.Key(kKeyReturn).Key(c.answer);
    EXPECT_EQ(FileNameDialog(), 0) << c.typed;
    const ScreenAtWait& box = keys.Waits().at(keys.Waits().size() - 1);
    EXPECT_TRUE(Shows(box, "Warning")) << c.typed;
    EXPECT_TRUE(Shows(box, kExists)) << c.typed;
    EXPECT_TRUE(Shows(box, "Yes or No?")) << c.typed;
    EXPECT_FALSE(keys.RanOut());
    EXPECT_EQ(Text(App.OutputNames[kCsvToData]), c.stored) << c.typed << " " << c.answer;
    if (c.repainted) {
      ExpectStoredNamesShown();
    } else {
      std::string left = *c.typed ? std::string("A:\\KX\\") + c.typed : c.start;
      EXPECT_EQ(RowText(32, 8), left);
      ExpectAttrs(32, 31 + static_cast<int>(left.size()), 8, kTextAttr);
    }
    TearDown();
  }
}

TEST_F(FileNameDialogTest, AMissingInputIsReportedAndEditedAgain) {
  ScriptedKeys keys;
  for (int i = 0; i < 5; ++i) keys.Key(kKeyBs);  // IN.K3
  keys.Type("NONE.K3").Key(kKeyReturn);
  keys.Key(kKeyReturn);  // closes the error box
  keys.Key(kKeyEsc);
  EXPECT_EQ(FileNameDialog(), 0);
  ASSERT_EQ(keys.Waits().size(), 15u);
  const ScreenAtWait& box = keys.Wait(13);
  EXPECT_TRUE(Shows(box, "Error mode"));
  EXPECT_TRUE(Shows(box, kNotFound));
  EXPECT_TRUE(Shows(box, "Hit any key."));
  // The same field again, with the name as the user left it (completed).
  const ScreenAtWait& again = keys.Wait(14);
  EXPECT_EQ(again.CursorRow(), 6);
  EXPECT_EQ(again.Text(32, 6, 13), "A:\\KX\\NONE.K3");
  EXPECT_FALSE(Shows(again, kNotFound));
  EXPECT_EQ(Text(App.InputNames[kCsvToData]), kInput);
  ExpectStoredNamesShown();
}

// The key that ends editing a field, and where editing goes on: the field
// of that row, or nowhere (0) when the dialog ends.
TEST_F(FileNameDialogTest, MovesBetweenTheFields) {
  const struct {
    int field;  // the field the key is typed in
    KeyCode key;
    int nextRow;
  } cases[] = {
      {1, kKeyUp, 0},        {1, kKeyCtrlE, 0},     {1, kKeyCtrlY, 0},    {1, kKeyEsc, 0},
      {1, kKeyReturn, 8},    {1, kKeyDown, 8},      {1, kKeyCtrlN, 8},    {1, kKeyCtrlX, 6},
      {1, kKeyHomeClr, 6},   {1, kKeyRollUp, 6},    {2, kKeyUp, 6},       {2, kKeyCtrlE, 6},
      {2, kKeyCtrlY, 6},     {2, kKeyEsc, 0},       {2, kKeyReturn, 0},   {2, kKeyDown, 0},
      {2, kKeyCtrlN, 0},     {2, kKeyCtrlX, 8},     {2, kKeyHomeClr, 8},  {2, kKeyCtrlJ, 8},
  };
  for (const auto& c : cases) {
    SetUp();
    ScriptedKeys keys;
    if (c.field == 2) keys.Key(kKeyReturn);
    keys.Key(c.key);
    if (c.nextRow != 0) keys.Key(kKeyEsc);
    EXPECT_EQ(FileNameDialog(), 0);
    size_t at = c.field == 2 ? 1 : 0;
    ASSERT_EQ(keys.Waits().size(), at + (c.nextRow != 0 ? 2 : 1)) << std::hex << c.key;
    EXPECT_EQ(keys.Wait(at).CursorRow(), c.field == 1 ? 6 : 8);
    if (c.nextRow != 0) {
      EXPECT_EQ(keys.Wait(at + 1).CursorRow(), c.nextRow) << std::hex << c.key;
    }
    EXPECT_FALSE(keys.RanOut());
    EXPECT_EQ(Text(App.InputNames[kCsvToData]), kInput);
    ExpectStoredNamesShown();
    TearDown();
  }
}

TEST_F(FileNameDialogTest, KeysThatMeanNothingHereKeepTheTextInTheField) {
  for (KeyCode key : {kKeyCtrlX, kKeyHomeClr}) {
    SetUp();
    ScriptedKeys keys;
    keys.Type("Z").Key(key).Key(kKeyEsc);
    EXPECT_EQ(FileNameDialog(), 0);
    ASSERT_EQ(keys.Waits().size(), 3u);
    EXPECT_EQ(keys.Wait(2).Text(32, 6, 12), kInput + "Z");
    EXPECT_EQ(keys.Wait(2).CursorCol(), 44);
    TearDown();
  }
}

TEST_F(FileNameDialogTest, UpOnTheInputFieldEndsTheDialogAndKeepsTheStoredNames) {
  ScriptedKeys keys;
  keys.Type("Z").Key(kKeyUp);
  EXPECT_EQ(FileNameDialog(), 0);
  EXPECT_EQ(keys.Waits().size(), 2u);
  EXPECT_EQ(Text(App.InputNames[kCsvToData]), kInput);
  EXPECT_EQ(Text(App.OutputNames[kCsvToData]), kOutput);
  ExpectStoredNamesShown();
  EXPECT_EQ(CodeAt(32 + static_cast<int>(kInput.size()), 6), ' ');  // the Z is gone
}

TEST_F(FileNameDialogTest, DownOnTheOutputFieldTakesANewNameAsReturnDoes) {
  for (KeyCode key : {kKeyDown, kKeyReturn, kKeyCtrlN}) {
    SetUp();
    ScriptedKeys keys;
    keys.Key(kKeyReturn);
    for (int i = 0; i < 13; ++i) keys.Key(kKeyBs);
    keys.Type("NEW.DAT").Key(key);
    EXPECT_EQ(FileNameDialog(), 0);
    EXPECT_FALSE(ShowsAny(keys, "Warning"));
    EXPECT_FALSE(keys.RanOut());
    EXPECT_EQ(Text(App.OutputNames[kCsvToData]), "A:\\KX\\NEW.DAT") << std::hex << key;
    ExpectStoredNamesShown();
    TearDown();
  }
}

TEST_F(FileNameDialogTest, AcceptedInputIsKeptWhenTheOutputIsLeftWithEsc) {
  ScriptedKeys keys;
  for (int i = 0; i < 5; ++i) keys.Key(kKeyBs);
  keys.Type("OTHER.K3").Key(kKeyReturn);
  keys.Type("ZZ").Key(kKeyEsc);
  EXPECT_EQ(FileNameDialog(), 0);
  EXPECT_EQ(Text(App.InputNames[kCsvToData]), "A:\\KX\\OTHER.K3");
  EXPECT_EQ(Text(App.OutputNames[kCsvToData]), kOutput);
  ExpectStoredNamesShown();
  EXPECT_EQ(CodeAt(32 + static_cast<int>(kOutput.size()), 8), ' ');
}

TEST_F(FileNameDialogTest, TheOtherDirectionsNamesAreLeftAlone) {
  App.Mode = kDataToCsv;
  SetText(App.InputNames[kDataToCsv], "A:\\KX\\OLD.DAT");
  SetText(App.OutputNames[kDataToCsv], "A:\\KX\\NEW.K3");
  ScriptedKeys keys;
  keys.Key(kKeyReturn).Key(kKeyReturn);
  EXPECT_EQ(FileNameDialog(), 0);
  EXPECT_EQ(Text(App.InputNames[kCsvToData]), kInput);
  EXPECT_EQ(Text(App.OutputNames[kCsvToData]), kOutput);
  EXPECT_EQ(RowText(32, 6), "A:\\KX\\OLD.DAT");
  EXPECT_EQ(RowText(32, 8), "A:\\KX\\NEW.K3");
}

TEST_F(FileNameDialogTest, AnInputTooLongToCompleteEndsTheProgram) {
  std::string name(47, 'N');
  SetText(App.InputNames[kCsvToData], name);
  ScriptedKeys keys;
  keys.Key(kKeyReturn).Key(kKeyReturn);
  EXPECT_EQ(FileNameDialog(), -1);
  ASSERT_EQ(keys.Waits().size(), 2u);
  EXPECT_TRUE(Shows(keys.Wait(1), kTooLong));
  EXPECT_EQ(Text(App.InputNames[kCsvToData]), name);
}

// Choosing drive B (one step right from A:) in the box.
TEST_F(FileNameDialogTest, ChangingTheDrive) {
  const struct {
    KeyCode opener;
    const char* name;
    const char* changed;
  } cases[] = {
      {kKeyTab, "A:\\KX\\F.CSV", "B:\\F.CSV"},
      {kKeyTab, "F.CSV", "B:F.CSV"},
      {kKeyTab, "A:F.CSV", "B:F.CSV"},
      {kKeyHelp, "A:\\KX\\F.CSV", "B:\\F.CSV"},
      {kKeyTab, "\\TMP\\X.CSV", "B:\\TMP\\X.CSV"},
      {kKeyTab, "", "B:"},
      {kKeyTab, "F", "B:F"},
  };
  for (const auto& c : cases) {
    SetUp();
    AddDrive('B', msdos::DriveKind::Fixed);
    NameSlot name{};
    SetText(name, c.name);
    ScriptedKeys keys;
    keys.Key(c.opener).Key(kKeyRight).Key(kKeyReturn).Key(kKeyEsc);
    EXPECT_EQ(EditName(name), 0x1B) << c.name;
    EXPECT_EQ(Text(name), c.changed) << c.name;
    ASSERT_EQ(keys.Waits().size(), 4u) << c.name;
    EXPECT_EQ(keys.Wait(1).Text(40, 9, 12), "Change Drive");
    EXPECT_EQ(keys.Wait(2).Text(32, 11, 2), "B:");
    // Edited again, with the new name in the field.
    EXPECT_EQ(keys.Wait(3).CursorRow(), 6);
    EXPECT_EQ(keys.Wait(3).Text(32, 6, static_cast<int>(strlen(c.changed))), c.changed);
    EXPECT_EQ(keys.Clicks(), 1);  // the step's beep
    TearDown();
  }
}

TEST_F(FileNameDialogTest, ADriveChangeThatWouldNotFitIsRefusedWithABeep) {
  const struct {
    std::string name;
    std::string changed;  // empty: refused
  } cases[] = {
      {std::string(45, 'N'), "B:" + std::string(45, 'N')},
      {std::string(46, 'N'), ""},
      {"A:" + std::string(45, 'N'), "B:" + std::string(45, 'N')},
      {"A:\\" + std::string(44, 'N'), "B:\\" + std::string(44, 'N')},
  };
  for (const auto& c : cases) {
    SetUp();
    AddDrive('B', msdos::DriveKind::Fixed);
    NameSlot name{};
    SetText(name, c.name);
    ScriptedKeys keys;
    keys.Key(kKeyTab).Key(kKeyRight).Key(kKeyReturn).Key(kKeyEsc);
    EXPECT_EQ(EditName(name), 0x1B);
    EXPECT_EQ(Text(name), c.changed.empty() ? c.name : c.changed) << c.name;
    EXPECT_EQ(keys.Clicks(), c.changed.empty() ? 2 : 1) << c.name;
    ASSERT_EQ(keys.Waits().size(), 4u);
    EXPECT_EQ(keys.Wait(3).CursorRow(), 6);  // edited again
    EXPECT_EQ(name[47], '\0');
    TearDown();
  }
}

TEST_F(FileNameDialogTest, EscInTheChangeDriveBoxLeavesTheName) {
  AddDrive('B', msdos::DriveKind::Fixed);
  NameSlot name{};
  SetText(name, "A:\\KX\\F.CSV");
  ScriptedKeys keys;
  keys.Key(kKeyTab).Key(kKeyRight).Key(kKeyEsc).Key(kKeyReturn);
  EXPECT_EQ(EditName(name), 1);
  EXPECT_EQ(Text(name), "A:\\KX\\F.CSV");
  ASSERT_EQ(keys.Waits().size(), 4u);
  EXPECT_EQ(keys.Wait(2).Text(32, 11, 2), "B:");
  EXPECT_EQ(keys.Wait(3).Text(32, 6, 11), "A:\\KX\\F.CSV");
  EXPECT_TRUE(DriveMonitor.SavedVector13.IsNull());  // the monitor is off again
}

TEST_F(FileNameDialogTest, TheChangeDriveBoxUnderEachField) {
  AddDrive('B', msdos::DriveKind::Fixed);
  AddDrive('D', msdos::DriveKind::Fixed);  // C: is absent
  ScriptedKeys keys;
  keys.Key(kKeyTab).Key(kKeyRight).Key(kKeyRight).Key(kKeyLeft).Key(kKeyEsc);  // input
  keys.Key(kKeyReturn);
  keys.Key(kKeyHelp).Key(kKeyEsc).Key(kKeyEsc);  // output
  EXPECT_EQ(FileNameDialog(), 0);
  ASSERT_EQ(keys.Waits().size(), 9u);
  const ScreenAtWait& before = keys.Wait(0);

  // Under the input name: frame at columns 30 to 78 of rows 8 to 13.
  const ScreenAtWait& box = keys.Wait(1);
  EXPECT_EQ(box.Code(30, 8), 0x9C);
  EXPECT_EQ(box.Code(78, 8), 0x9D);
  EXPECT_EQ(box.Code(30, 13), 0x9E);
  EXPECT_EQ(box.Code(78, 13), 0x9F);
  EXPECT_EQ(box.Code(29, 9), ' ');
  EXPECT_EQ(box.Code(79, 9), ' ');
  EXPECT_EQ(box.Code(30, 10), 0x93);  // the divider under the title
  EXPECT_EQ(box.Text(40, 9, 12), "Change Drive");
  for (int col = 40; col < 52; ++col) EXPECT_EQ(box.Attr(col, 9), kYellow) << col;
  EXPECT_EQ(box.Text(32, 11, 2), "A:");
  EXPECT_EQ(box.CursorRow(), 11);
  EXPECT_EQ(box.CursorCol(), 32);
  EXPECT_EQ(box.Text(39, 12, 7), "A B C D");
  EXPECT_EQ(box.Attr(39, 12), kCyanChosen);
  EXPECT_EQ(box.Attr(41, 12), kCyan);
  EXPECT_EQ(box.Attr(43, 12), kBlue);
  EXPECT_EQ(box.Attr(45, 12), kCyan);
  // → to B, → past the absent C to D, ← back to B.
  const struct {
    size_t wait;
    const char* drive;
    int chosenCol;
  } steps[] = {{2, "B:", 41}, {3, "D:", 45}, {4, "B:", 41}};
  for (const auto& s : steps) {
    EXPECT_EQ(keys.Wait(s.wait).Text(32, 11, 2), s.drive);
    EXPECT_EQ(keys.Wait(s.wait).Attr(s.chosenCol, 12), kCyanChosen) << s.drive;
    EXPECT_EQ(keys.Wait(s.wait).Attr(39, 12), kCyan);
  }
  // Closed: what it covered is back.
  const ScreenAtWait& after = keys.Wait(5);
  for (int row = 8; row <= 13; ++row)
    for (int col = 1; col <= 80; ++col) {
      ASSERT_EQ(after.Code(col, row), before.Code(col, row)) << col << "," << row;
      ASSERT_EQ(after.Attr(col, row), before.Attr(col, row)) << col << "," << row;
    }

  // Under the output name: two rows lower.
  const ScreenAtWait& low = keys.Wait(7);
  EXPECT_EQ(low.Code(30, 10), 0x9C);
  EXPECT_EQ(low.Code(78, 15), 0x9F);
  EXPECT_EQ(low.Text(40, 11, 12), "Change Drive");
  EXPECT_EQ(low.Text(32, 13, 2), "A:");
  EXPECT_EQ(low.Text(39, 14, 7), "A B C D");
  EXPECT_EQ(keys.Wait(8).CursorRow(), 8);
  ExpectStoredNamesShown();
}

TEST_F(FileNameDialogTest, AChangeDriveBoxThatCannotOpenEndsTheProgram) {
  for (uint8_t graphic : {0, 1}) {
    SetUp();
    App.GraphicFrames = graphic;
    msdos::ResetMemoryBlocks(0);
    ScriptedKeys keys;
    keys.Key(kKeyTab).Key(kKeyEsc);
    EXPECT_EQ(FileNameDialog(), -1);
    EXPECT_EQ(keys.Waits().size(), 1u);  // no key was asked for in a box
    EXPECT_NE(RowText(40, 9, 12), "Change Drive");
    EXPECT_TRUE(DriveMonitor.SavedVector13.IsNull());
    EXPECT_EQ(Text(App.InputNames[kCsvToData]), kInput);
    TearDown();
  }
}

TEST_F(FileNameDialogTest, AFloppyDiskPutInWhileTheBoxIsOpenShowsWithoutAKey) {
  AddDrive('B', msdos::DriveKind::Floppy, false);
  NameSlot name{};
  SetText(name, "A:\\KX\\F.CSV");
  uint8_t atOpen = 0;
  ScriptedKeys keys;
  keys.Key(kKeyTab)
      .Do([this, &atOpen] {
        atOpen = AttrAt(41, 12);
        std::filesystem::create_directory(HostPath("driveB"));
      })
      .WaitUntil([] { return AttrAt(41, 12) == kCyan; })
      .Key(kKeyRight)
      .Key(kKeyReturn)
      .Key(kKeyEsc);
  EXPECT_EQ(EditName(name), 0x1B);
  EXPECT_EQ(atOpen, kBlue);  // no disk when the box opened
  ASSERT_EQ(keys.Waits().size(), 4u);
  EXPECT_EQ(keys.Wait(1).Attr(41, 12), kCyan);  // before any further key
  EXPECT_EQ(keys.Wait(1).Text(39, 12, 3), "A B");
  // The drive now holds a disk, so → stops on it.
  EXPECT_EQ(Text(name), "B:\\F.CSV");
}

}  // namespace

namespace {

TEST_F(FileNameDialogTest, GraphicLookBoxGivesBackThePlaneItCovered) {
  App.GraphicFrames = 1;
  DrawMainScreen();
  auto before = std::make_unique<std::array<std::array<pc98::Plane, 4>, 2>>(pc98::Display().pages);
  bool drawn = false;
  NameSlot name{};
  SetText(name, "A:\\KX\\F.CSV");
  ScriptedKeys keys;
  keys.Key(kKeyTab)
      .Do([&drawn, &before] { drawn = !(pc98::Display().pages == *before); })
      .Key(kKeyEsc)
      .Key(kKeyEsc);
  EXPECT_EQ(EditName(name), 0x1B);
  ASSERT_EQ(keys.Waits().size(), 3u);
  EXPECT_EQ(keys.Wait(1).Text(40, 9, 12), "Change Drive");
  EXPECT_TRUE(drawn);  // the raised panel and its frame on the plane
  EXPECT_TRUE(pc98::Display().pages == *before);
}

}  // namespace
