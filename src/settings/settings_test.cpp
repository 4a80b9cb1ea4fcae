/*
 * Tests the key scanner on plain strings, and the whole load on a drive A: made from a temporary
 * directory. Boot resets the state and sets the directories, Load writes the files and calls
 * LoadSettings, and the tests then look at App or call the lookups. Within a test Boot runs again
 * before a fresh load. Switches that stand for the command line are set between the two, because
 * Boot puts App back to its defaults.
 */
#include "settings/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "app/app_state.h"
#include "msdos/memory_blocks.h"
#include "support/test_machine.h"

namespace {

// value is compared only where found is true.
struct KeyCase {
  const char* text;
  const char* key;
  bool found;
  const char* value;
};

// Leading blanks are skipped, tabs dropped and the rest kept up to a CR, LF or semicolon, so "\t5
// ; comment" leaves "5 ". A key counts only as the first thing on its line, not behind another
// word or a semicolon.
TEST(FindKey, Table) {
  const KeyCase cases[] = {
      {"  LINE_COLOR\t5 ; comment\r\n", "LINE_COLOR", true, "5 "},
      {"line_color 5\r\n", "LINE_COLOR", false, ""},
      {"LINE_COLOR\r\n", "LINE_COLOR", true, ""},
      {"LINE_COLOR2 5\r\n", "LINE_COLOR", true, "2 5"},
      {"LINE_COLOR=5\r\n", "LINE_COLOR", true, "=5"},
      {"B+X\r\n", "B+", true, "X"},
      {";B+\r\n", "B+", false, ""},
      {"   B+ ; on\r\n", "B+", true, " "},
      {"X LINE_COLOR 5\r\n", "LINE_COLOR", false, ""},
      {"ERROR_MES 3\r\nERROR_MES 5\r\n", "ERROR_MES", true, " 3"},
      {"A 1\r\n\r\n \t\r\nKEY\tv\ta\tl\r\n", "KEY", true, "val"},
      {"KEY 1\x1A\r\n", "KEY", true, " 1\x1A"},  // 1Ah is an ordinary byte
      {"KEY 7", "KEY", true, " 7"},               // no line end at all
      {"A 1\nKEY 9\nB 2\n", "KEY", true, " 9"},   // bare line feeds end values too
      {"", "KEY", false, ""},
      {"KE", "KEY", false, ""},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.text);
    std::string value = "untouched";
    EXPECT_EQ(FindKey(c.text, c.key, value), c.found);
    if (c.found) {
      EXPECT_EQ(value, c.value);
    }
  }
}

class Settings : public ::testing::Test {
 protected:
  void SetUp() override { Boot(); }
  void Boot() {
    BootTestMachine(dir);
    SetDefaults();
    SetText(App.ProgramDir, "A:\\");
    SetText(App.SettingsDir, "A:\\SET\\");
    SetText(App.OwnSettingsName, "KXCV.def");
  }
  // Loads the shared and own files as given (nullptr: none) from A:\SET\.
  void Load(const char* shared, const char* own) {
    // For nullptr nothing is written, and a file already there stays.
    if (shared) dir.Write("SET/KX.def", shared);
    if (own) dir.Write("SET/KXCV.def", own);
    LoadSettings();
  }
  TempDir dir;
};

struct NumberCase {
  const char* line;
  int number;
};

// Digits build a decimal number; then one capital A to F adds 10 to 15, or a plus adds 10, and the
// reading stops. So 5+ is 15 and 1A is 11, not 26. 99999 - 65536 = 34463, which is -31073 as a
// signed 16-bit number.
TEST_F(Settings, SettingNumberTable) {
  const NumberCase cases[] = {
      {"NORMAL_COLOR 7", 7},    {"NORMAL_COLOR 7+", 17},  {"NORMAL_COLOR A", 10},
      {"NORMAL_COLOR 1A", 11},  {"NORMAL_COLOR 12", 12},  {"NORMAL_COLOR 5+", 15},
      {"NORMAL_COLOR a", 0},    {"NORMAL_COLOR B", 11},   {"NORMAL_COLOR", 0},
      {"NORMAL_COLOR x7", 0},   {"NORMAL_COLOR 3 4", 3},  {"NORMAL_COLOR 99999", -31073},
      {"NORMAL_COLOR 65537", 1},  // wraps past zero
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.line);
    Boot();
    Load((std::string(c.line) + "\r\n").c_str(), nullptr);
    // SettingNumber is asked directly, since App.NormalColor would hold the fallback for a
    // negative number.
    EXPECT_EQ(SettingNumber("NORMAL_COLOR"), c.number);
    FreeSettings();
  }
  Boot();
  // With no text loaded the key is absent and gives -1, unlike a key without a number, which gives
  // 0.
  Load("", nullptr);
  EXPECT_EQ(SettingNumber("NORMAL_COLOR"), -1);
}

TEST_F(Settings, KeysFillTheStateWithDefaultsForAbsentOrNegative) {
  Load("BACK_COLOR_R 99999\r\nBACK_COLOR_G 0\r\nLINE_COLOR 3\r\nERROR_MES x\r\nWIN_TITLE 1+\r\n", nullptr);
  EXPECT_EQ(App.BackColorR, 6);  // wrapped below zero: the default
  // Zero is a value of its own and does not bring in the default.
  EXPECT_EQ(App.BackColorG, 0);
  EXPECT_EQ(App.BackColorB, 6);
  EXPECT_EQ(App.LineColor, 3);
  EXPECT_EQ(App.ErrorMes, 0);  // not a number: 0, not the default
  EXPECT_EQ(App.WinTitle, 11);
  EXPECT_EQ(App.GuideMes, 7);
}

struct FlagCase {
  const char* shared;
  const char* own;
  bool ownFirstSwitch;  // /D on the command line
  int keyClick, ownFirst, errorMes;
};

// errorMes tells which file was searched first: 3 for the shared one, 5 for the own one, and 2
// when neither has the key. In the case with both DF- and DF+, DF itself is looked up in the
// shared file first, so DF- wins and the order stays as it was.
TEST_F(Settings, FlagsAndOrderAcrossBothFiles) {
  const FlagCase cases[] = {
      {"B+\r\n", "B-\r\n", false, 1, 0, 2},
      {"B-\r\n", "B+\r\n", false, 0, 0, 2},
      {nullptr, "B+\r\n", false, 1, 0, 2},
      {"B-\r\nB+\r\n", nullptr, false, 1, 0, 2},  // the on-key wins within a file
      {nullptr, nullptr, false, 0, 0, 2},
      {"ERROR_MES 3\r\n", "ERROR_MES 5\r\n", false, 0, 0, 3},
      {"ERROR_MES 3\r\n", "ERROR_MES 5\r\n", true, 0, 1, 5},
      {"ERROR_MES 3\r\n", "DF+\r\nERROR_MES 5\r\n", false, 0, 1, 5},
      {"DF-\r\nERROR_MES 3\r\n", "DF+\r\nERROR_MES 5\r\n", false, 0, 0, 3},
      {"B-\r\nERROR_MES 3\r\n", "B+\r\nERROR_MES 5\r\n", true, 1, 1, 5},  // own file first for B too
  };
  for (const FlagCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.shared ? c.shared : "-") << " | " << (c.own ? c.own : "-"));
    // Load leaves files alone for a nullptr, so those of the case before must be removed here.
    std::filesystem::remove(dir / "SET/KX.def");
    std::filesystem::remove(dir / "SET/KXCV.def");
    Boot();
    // Set after Boot, which would reset it, and before the load, which reads DF+ and DF- only
    // while this is 0.
    App.OwnSettingsFirst = c.ownFirstSwitch;
    Load(c.shared, c.own);
    EXPECT_EQ(App.KeyClick, c.keyClick);
    EXPECT_EQ(App.OwnSettingsFirst, c.ownFirst);
    EXPECT_EQ(App.ErrorMes, c.errorMes);
  }
}

TEST_F(Settings, GraphicFramesOffOnlyWithoutKeepScreen) {
  Load("G-\r\n", nullptr);
  EXPECT_EQ(App.GraphicFrames, 0);
  FreeSettings();
  Boot();
  // With KeepScreen set, LoadSettings does not look at G- at all.
  App.KeepScreen = 1;
  LoadSettings();
  EXPECT_EQ(App.GraphicFrames, 1);
  FreeSettings();
  Boot();
  App.GraphicFrames = 0;  // /G: no key turns the frames back on
  dir.Write("SET/KX.def", "G+\r\n");
  LoadSettings();
  EXPECT_EQ(App.GraphicFrames, 0);
}

TEST_F(Settings, EmptyFileInSettingsDirFallsBackToProgramDir) {
  dir.Write("SET/KX.def", "");
  dir.Write("KX.def", "LINE_COLOR 3\r\n");
  LoadSettings();
  // 1 marks text from the program directory; the settings directory would give 2.
  EXPECT_EQ(App.SettingsLoaded[0], 1);
  EXPECT_EQ(App.LineColor, 3);
}

TEST_F(Settings, UnusableFilesArePassedOverLikeMissingOnes) {
  dir.MakeDir("SET/KX.def");                                        // a directory
  dir.Write("SET/KXCV.def", "LINE_COLOR 1\r\n");
  chmod((dir / "SET/KXCV.def").c_str(), 0);                           // unreadable
  ASSERT_EQ(symlink((dir / "nowhere").c_str(), (dir / "KXCV.def").c_str()), 0);  // dangling
  dir.Write("KX.def", "LINE_COLOR 3\r\n");
  LoadSettings();
  EXPECT_EQ(App.SettingsLoaded[0], 1);
  EXPECT_EQ(App.SettingsLoaded[1], 0);
  EXPECT_EQ(App.LineColor, 3);
}

TEST_F(Settings, TextIsTheFirst30720BytesUpToANul) {
  // A key on a line starting past byte 30720 is not found; a value running
  // past it ends there.
  std::string text = "A 1\r\n" + std::string(30720 - 5 - 15, ' ') + "\r\nLINE_COLOR 1234567\r\nWIN_TITLE 1\r\n";
  // The text above is sized so that the cut falls inside a value: 5 + 30700 + 2 + 11 = 30718 bytes
  // lead up to the number, which leaves room for "12" only.
  text.resize(40000, 'x');
  Load(text.c_str(), nullptr);
  EXPECT_EQ(App.SettingsLength[0], 30720);
  SettingValue value;
  ASSERT_EQ(LookupSetting("LINE_COLOR", value), 1);
  EXPECT_EQ(Text(value), "12");
  EXPECT_EQ(App.WinTitle, 6);
  FreeSettings();

  Boot();
  // The length 28 is given because the literal holds a NUL, where a plain const char* would end.
  // Load takes such pointers, so the file is written directly.
  dir.Write("SET/KX.def", std::string("LINE_COLOR 1\r\n\0WIN_TITLE 3\r\n", 28));
  LoadSettings();
  EXPECT_EQ(App.LineColor, 1);
  EXPECT_EQ(App.WinTitle, 6);  // after the NUL: not there
}

TEST_F(Settings, BinaryGarbageAndLongValues) {
  std::string garbage;
  for (int i = 0; i < 3000; ++i) garbage += static_cast<char>((i * 7919) % 256);
  Load((garbage + "\r\nGUIDE_MES 3\r\n").c_str(), ("INFO_DATA_COLOR " + std::string(200, '9') + "\r\n").c_str());
  SettingValue value;
  // The answer is 2 because the own file comes second in the search order.
  ASSERT_EQ(LookupSetting("INFO_DATA_COLOR", value), 2);
  EXPECT_EQ(Text(value), std::string(80, '9'));  // cut to 80
}

TEST_F(Settings, LookupsAfterFreeFindNothing) {
  Load("LINE_COLOR 3\r\n", "B+\r\n");
  uint16_t segment = App.SettingsSegment[0];
  EXPECT_NE(segment, 0);
  FreeSettings();
  // The first call zeroed both segments, so this one has no block to free.
  FreeSettings();
  SettingValue value;
  EXPECT_EQ(LookupSetting("LINE_COLOR", value), 0);
  EXPECT_EQ(SettingFlag("B+", "B-"), 0);
  // Both blocks came back: the whole free memory can be had again.
  EXPECT_TRUE(msdos::AllocateBlock(static_cast<uint16_t>(msdos::kDefaultFreeKib * 64)).ok);
}

TEST_F(Settings, NoMemoryForABufferReadsNoKey) {
  dir.Write("SET/KX.def", "LINE_COLOR 3\r\nB+\r\nG-\r\n");
  // 40 KiB are 2560 paragraphs, so after the first buffer at most 639 are left. The second
  // LoadBuffer fails and LoadSettings returns before its first lookup.
  msdos::ResetMemoryBlocks(40);  // room for one buffer of 1921 paragraphs, not two
  LoadSettings();
  EXPECT_EQ(App.SettingsLoaded[0], 2);  // the first buffer was filled
  EXPECT_EQ(App.LineColor, 4);          // but no key was read
  EXPECT_EQ(App.KeyClick, 0);
  EXPECT_EQ(App.GraphicFrames, 1);
  // The one block taken is given back too, so all 40 * 64 = 2560 paragraphs can be had in one
  // piece.
  FreeSettings();
  EXPECT_TRUE(msdos::AllocateBlock(40 * 64).ok);
}

}  // namespace
