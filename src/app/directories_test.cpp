/*
 * Boots a test machine with a chosen program path and KXDEF value, then checks the directories and
 * names left in App. Each row gets its own temporary directory and fresh defaults, so an unchanged
 * field shows its start value. The settings rows run FindProgramDir first, because the drive and
 * the fallback directory come from it.
 */
#include "app/directories.h"

#include <gtest/gtest.h>

#include "app/app_state.h"
#include "support/test_machine.h"

namespace {

struct ProgramDirCase {
  const char* programPath;
  const char* programDir;
  const char* ownName;
};

TEST(FindProgramDir, Table) {
  // Without a backslash nothing is stored, so both texts stay empty. The 26 letters and ".def"
  // make 30 characters; the slot keeps 23, so the extension is lost as well.
  const ProgramDirCase cases[] = {
      {"A:\\KXCV.EXE", "A:\\", "KXCV.def"},
      {"A:\\TOOLS\\CONV.EXE", "A:\\TOOLS\\", "CONV.def"},
      {"A:\\T.X\\NOEXT", "A:\\T.X\\", "NOEXT.def"},
      {"NOSLASH.EXE", "", ""},
      {"A:\\\x95\x5C.EXE", "A:\\", "\x95\x5C.def"},  // 表.EXE: its trail byte is no separator
      {"A:\\ABCDEFGHIJKLMNOPQRSTUVWXYZ.EXE", "A:\\", "ABCDEFGHIJKLMNOPQRSTUVW"},  // cut to 23
  };
  for (const ProgramDirCase& c : cases) {
    SCOPED_TRACE(c.programPath);
    TempDir dir;
    BootTestMachine(dir, {}, c.programPath);
    SetDefaults();
    FindProgramDir();
    EXPECT_EQ(Text(App.ProgramDir), c.programDir);
    EXPECT_EQ(Text(App.OwnSettingsName), c.ownName);
  }
}

struct SettingsDirCase {
  const char* kxdef;  // nullptr: not set
  const char* programPath;
  std::string settingsDir;
  std::string settingsName;
};

TEST(FindSettingsDir, Table) {
  // 103 characters long: the slot keeps the first 81, so the backslash added at the end is cut off
  // too.
  const std::string longDir = "A:\\" + std::string(100, 'D');
  // An unset KXDEF gives the program's whole directory, an empty one only the root of its drive.
  const SettingsDirCase cases[] = {
      {nullptr, "B:\\TOOLS\\KXCV.EXE", "B:\\TOOLS\\", "KX.def"},
      {"A:\\SET\\MY.DEF", "B:\\TOOLS\\KXCV.EXE", "A:\\SET\\", "MY.DEF"},
      {"SET", "B:\\TOOLS\\KXCV.EXE", "B:\\SET\\", "KX.def"},
      {"A:\\SET", "B:\\TOOLS\\KXCV.EXE", "A:\\SET\\", "KX.def"},
      {"MY.DEF", "B:\\TOOLS\\KXCV.EXE", "B:\\", "MY.DEF"},
      {"SET\\MY.DEF", "B:\\KXCV.EXE", "B:\\SET\\", "MY.DEF"},
      {"A:\\SET   ", "B:\\KXCV.EXE", "A:\\SET\\", "KX.def"},
      {"", "B:\\KXCV.EXE", "B:\\", "KX.def"},
      {"A:\\SET\\AVERYLONGNAME1.DEF", "B:\\KXCV.EXE", "A:\\SET\\", "AVERYLONGNAME"},  // cut to 13
      {longDir.c_str(), "B:\\KXCV.EXE", longDir.substr(0, 81), "KX.def"},  // cut to 81
  };
  for (const SettingsDirCase& c : cases) {
    SCOPED_TRACE(c.kxdef ? c.kxdef : "(unset)");
    TempDir dir;
    std::vector<std::string> env;
    // A null pointer leaves the variable out, while "" still adds "KXDEF=", which counts as set.
    if (c.kxdef) env.push_back(std::string("KXDEF=") + c.kxdef);
    BootTestMachine(dir, env, c.programPath);
    SetDefaults();
    FindProgramDir();
    FindSettingsDir();
    EXPECT_EQ(Text(App.SettingsDir), c.settingsDir);
    EXPECT_EQ(Text(App.SettingsName), c.settingsName);
  }
}

}  // namespace
