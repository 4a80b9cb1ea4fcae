// kxcv --dump-startup in a temporary start directory: the start-up state a
// user gets from arguments, environment variables and settings files.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/kxcv_run.h"
#include "support/temp_dir.h"

namespace {

using Env = std::map<std::string, std::string>;

KxcvResult Dump(const TempDir& dir, std::vector<std::string> args = {}, Env env = {}) {
  KxcvRun run{dir.path(), {"--dump-startup"}, std::move(env), ""};
  run.args.insert(run.args.end(), args.begin(), args.end());
  return RunKxcv(run);
}

void ExpectValues(const KxcvResult& r, const std::map<std::string, std::string>& want) {
  ASSERT_EQ(r.exitCode, 0) << r.err;
  for (const auto& [name, value] : want) EXPECT_EQ(DumpValue(r.out, name), value) << name;
}

TEST(StartupDump, PrintsEveryLineInOrder) {
  TempDir dir;
  KxcvResult r = Dump(dir);
  const char* names[] = {"Mode", "InputNames[0]", "InputNames[1]", "OutputNames[0]", "OutputNames[1]",
                         "Sequence", "GraphicFrames", "KeepScreen", "OwnSettingsFirst", "KeyClick",
                         "ProgramDir", "OwnSettingsName", "SettingsDir", "SettingsName", "DataDir",
                         "TitleText", "TextColor", "MarkColor", "HeadColor", "ValueColor",
                         "BACK_COLOR_R", "BACK_COLOR_G", "BACK_COLOR_B", "LINE_COLOR", "SYSTEM_COLOR",
                         "NORMAL_COLOR", "INFO_DATA_COLOR", "ERROR_MES", "WARNING_MES", "GUIDE_MES",
                         "WIN_TITLE"};
  size_t at = 0;
  for (const char* name : names) {
    size_t found = r.out.find(std::string(name) + "=", at);
    ASSERT_NE(found, std::string::npos) << name;
    EXPECT_TRUE(found == 0 || r.out[found - 1] == '\n') << name;
    at = found;
  }
}

TEST(StartupDump, DefaultsWithoutArgumentsOrEnvironment) {
  TempDir dir;
  ExpectValues(Dump(dir), {{"Mode", "1"},
                           {"InputNames[0]", "A:\\KXmadd.K3"},
                           {"InputNames[1]", "A:\\KXmadd.DAT"},
                           {"OutputNames[0]", "A:\\KXmadd.DAT"},
                           {"OutputNames[1]", "A:\\KXmadd.K3"},
                           {"Sequence", "1,2,3,4,5,6,7"},
                           {"GraphicFrames", "1"},
                           {"KeepScreen", "0"},
                           {"OwnSettingsFirst", "0"},
                           {"KeyClick", "0"},
                           {"ProgramDir", "A:\\"},
                           {"OwnSettingsName", "KXCV.def"},
                           {"SettingsDir", "A:\\"},
                           {"SettingsName", "KX.def"},
                           {"DataDir", "A:\\"},
                           {"TitleText", "<< VUve >>"},
                           {"TextColor", "7"},
                           {"MarkColor", "6"},
                           {"HeadColor", "5"},
                           {"ValueColor", "4"},
                           {"BACK_COLOR_R", "6"},
                           {"ERROR_MES", "2"},
                           {"WIN_TITLE", "6"}});
}

TEST(StartupDump, CommandLine) {
  TempDir dir;
  ExpectValues(Dump(dir, {"/M0"}), {{"Mode", "0"}, {"InputNames[0]", "A:\\KXmadd.K3"},
                                    {"OutputNames[0]", "A:\\KXmadd.DAT"}});
  ExpectValues(Dump(dir, {"/FA:\\X.CSV", "/M0"}), {{"Mode", "0"}, {"InputNames[0]", "A:\\X.CSV"}});
  ExpectValues(Dump(dir, {"/M0", "/FA:\\X.CSV"}), {{"Mode", "0"}, {"InputNames[0]", "A:\\X.CSV"}});
  ExpectValues(Dump(dir, {"/FA.CSV", "/FB.CSV"}), {{"InputNames[1]", "A.CSV"}});
  ExpectValues(Dump(dir, {"-g", "/x", "file.txt", "/@", "/d"}),
               {{"GraphicFrames", "0"}, {"KeepScreen", "1"}, {"OwnSettingsFirst", "1"}, {"Mode", "1"}});
  // "/F" values of 47, 48 and 300 characters.
  ExpectValues(Dump(dir, {"/F" + std::string(47, 'n')}), {{"InputNames[1]", std::string(47, 'n')}});
  ExpectValues(Dump(dir, {"/F" + std::string(48, 'n')}), {{"InputNames[1]", "A:\\KXmadd.DAT"}});
  ExpectValues(Dump(dir, {"/T" + std::string(300, 'n')}), {{"OutputNames[1]", "A:\\KXmadd.K3"}});
  // A name typed in Japanese reaches the program as Shift-JIS and comes back.
  ExpectValues(Dump(dir, {"/F住所.CSV"}), {{"InputNames[1]", "住所.CSV"}});
  // Bytes that are not UTF-8 are no name the program can be given.
  EXPECT_EQ(Dump(dir, {"/F\xFF\xFE"}).exitCode, 2);
  // A lone "--" ends the host options: what follows is the program's.
  ExpectValues(Dump(dir, {"--", "--M0", "/M0"}), {{"Mode", "0"}});
}

TEST(StartupDump, DataDirectoryFromVezAdd) {
  TempDir dir;
  ExpectValues(Dump(dir, {}, {{"VEZ_ADD", "A:\\KX\\KXmadd.DAT"}}),
               {{"DataDir", "A:\\KX\\"}, {"InputNames[1]", "A:\\KX\\KXmadd.DAT"}, {"OutputNames[1]", "A:\\KX\\KXmadd.K3"}});
  ExpectValues(Dump(dir, {}, {{"VEZ_ADD", "A:\\KX\\"}}), {{"DataDir", "A:\\KX\\"}});
  // A variable whose name only starts with VEZ_ADD is taken for it.
  ExpectValues(Dump(dir, {}, {{"VEZ_ADDX", "A:\\Y\\"}}), {{"DataDir", "X=A:\\Y\\"}});
  // Over 80 characters: cut to 80 before the name part is dropped.
  std::string longValue = "A:\\" + std::string(90, 'L') + "\\";
  ExpectValues(Dump(dir, {}, {{"VEZ_ADD", longValue}}), {{"DataDir", "A:\\"}});
  // A directory so long that a default name would pass 47 characters.
  std::string dir38 = "A:\\" + std::string(34, 'D') + "\\";
  ExpectValues(Dump(dir, {}, {{"VEZ_ADD", dir38}}),
               {{"DataDir", dir38}, {"InputNames[1]", ""}, {"InputNames[0]", dir38 + "KXmadd.K3"}});
  ExpectValues(Dump(dir, {}, {{"VEZ_ADD", "A:\\住所録\\"}}), {{"InputNames[1]", "A:\\住所録\\KXmadd.DAT"}});
  // A value that does not convert to Shift-JIS is refused before the
  // program starts (environment_limit_test.cpp).
}

TEST(StartupDump, LongSettingsDirectoryIsCutToItsSlot) {
  TempDir dir;
  std::string value = "A:\\" + std::string(120, 'S');
  KxcvResult r = Dump(dir, {}, {{"KXDEF", value}});
  ExpectValues(r, {{"SettingsDir", value.substr(0, 81)}, {"LINE_COLOR", "4"}});
}

TEST(StartupDump, SettingsLocationFromKxdef) {
  struct Case {
    const char* kxdef;
    const char* file;  // where the settings file lies in the start directory
    const char* settingsDir;
    const char* settingsName;
  } cases[] = {
      {"A:\\SET\\MY.DEF", "SET/MY.DEF", "A:\\SET\\", "MY.DEF"},
      {"SET", "SET/KX.def", "A:\\SET\\", "KX.def"},
      {"A:\\SET", "SET/KX.def", "A:\\SET\\", "KX.def"},
      {"B:\\CONF", "../b/CONF/kx.def", "B:\\CONF\\", "KX.def"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kxdef);
    TempDir dir;
    dir.MakeDir("a");
    dir.MakeDir("b");
    std::string a = dir / "a";
    std::string path = std::string("a/") + c.file;
    dir.Write(path, "LINE_COLOR 3\r\n");
    KxcvRun run{a, {"--dump-startup", "--drive=B=" + (dir / "b")}, {{"KXDEF", c.kxdef}}, ""};
    KxcvResult r = RunKxcv(run);
    ExpectValues(r, {{"SettingsDir", c.settingsDir}, {"SettingsName", c.settingsName}, {"LINE_COLOR", "3"}});
  }
}

TEST(StartupDump, SettingsFoundUnderAnotherCaseAndColoursPicked) {
  TempDir dir;
  dir.Write("kx.DEF", "NORMAL_COLOR 6\r\nSYSTEM_COLOR 6\r\nINFO_DATA_COLOR 2\r\nLINE_COLOR 17\r\n");
  ExpectValues(Dump(dir), {{"NORMAL_COLOR", "6"}, {"TextColor", "6"}, {"MarkColor", "7"},
                           {"HeadColor", "5"}, {"ValueColor", "4"}, {"LINE_COLOR", "17"}});
}

TEST(StartupDump, FlagRulesAcrossBothFiles) {
  struct Case {
    const char* shared;
    const char* own;
    std::vector<std::string> args;
    std::map<std::string, std::string> want;
  } cases[] = {
      {"B+\r\n", "B-\r\n", {}, {{"KeyClick", "1"}}},
      {"B-\r\n", "B+\r\n", {}, {{"KeyClick", "0"}}},
      {"", "B+\r\n", {}, {{"KeyClick", "1"}}},
      {"ERROR_MES 3\r\n", "ERROR_MES 5\r\n", {}, {{"ERROR_MES", "3"}, {"OwnSettingsFirst", "0"}}},
      {"ERROR_MES 3\r\n", "ERROR_MES 5\r\n", {"/D"}, {{"ERROR_MES", "5"}, {"OwnSettingsFirst", "1"}}},
      {"ERROR_MES 3\r\n", "DF+\r\nERROR_MES 5\r\n", {}, {{"ERROR_MES", "5"}, {"OwnSettingsFirst", "1"}}},
      {"DF-\r\n", "DF+\r\n", {}, {{"OwnSettingsFirst", "0"}}},
      {"G-\r\n", "", {}, {{"GraphicFrames", "0"}}},
      {"G-\r\n", "", {"/@"}, {{"GraphicFrames", "1"}, {"KeepScreen", "1"}}},
      {"G+\r\n", "G-\r\n", {}, {{"GraphicFrames", "1"}}},
      {"", "G-\r\n", {}, {{"GraphicFrames", "0"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.shared << " | " << c.own);
    TempDir dir;
    dir.Write("KX.def", c.shared);
    dir.Write("KXCV.def", c.own);
    ExpectValues(Dump(dir, c.args), c.want);
  }
}

TEST(StartupDump, MemoryTooSmallForTheSettingsBuffers) {
  TempDir dir;
  dir.Write("KX.def", "LINE_COLOR 3\r\nB+\r\n");
  ExpectValues(Dump(dir, {"--memory=16"}), {{"LINE_COLOR", "4"}, {"KeyClick", "0"}});
  ExpectValues(Dump(dir, {"--memory=64"}), {{"LINE_COLOR", "3"}, {"KeyClick", "1"}});
}

TEST(StartupDump, DrivesFromOptionsAndEnvironment) {
  TempDir start, b, c;
  b.Write("KX.DEF", "WIN_TITLE 1\r\n");
  c.Write("KX.DEF", "WIN_TITLE 3\r\n");
  // The option wins over the variable for the same letter.
  KxcvRun run{start.path(), {"--dump-startup", "--drive=B=" + c.path()},
              {{"KXDEF", "B:\\"}, {"KXCV_DRIVES", "B=" + b.path() + ";D=" + c.path() + ",cdrom"}}, ""};
  ExpectValues(RunKxcv(run), {{"WIN_TITLE", "3"}, {"SettingsDir", "B:\\"}});
  run.args = {"--dump-startup"};
  ExpectValues(RunKxcv(run), {{"WIN_TITLE", "1"}});
}

TEST(Launcher, HostErrorsExitWithTwo) {
  TempDir dir;
  struct Case {
    std::vector<std::string> args;
    Env env;
    const char* says;
  } cases[] = {
      {{"--bogus"}, {}, "--bogus"},
      {{"--drive=B"}, {}, "bad drive spec"},
      {{"--drive=1=/tmp"}, {}, "bad drive spec"},
      {{"--drive=B=/tmp,tape"}, {}, "bad drive spec"},
      {{"--drive=B=/tmp", "--drive=b=/tmp"}, {}, "mapped twice"},
      {{"--drive=B=" + (dir / "missing")}, {}, "does not exist"},
      {{}, {{"KXCV_DRIVES", "B=/tmp;B=/tmp"}}, "KXCV_DRIVES"},
      {{"--memory=lots"}, {}, "--memory"},
      {{"--memory=9999"}, {}, "--memory"},
      {{"--display=paper"}, {}, "display"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    KxcvRun run{dir.path(), c.args, c.env, ""};
    run.args.push_back("--dump-startup");
    KxcvResult r = RunKxcv(run);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind("kxcv: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
}

TEST(Launcher, FloppyDriveWithoutItsDirectoryHasNoDisk) {
  TempDir dir;
  KxcvResult r = Dump(dir, {"--drive=B=" + (dir / "not-yet") + ",floppy"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
}

TEST(Launcher, HelpAndVersion) {
  TempDir dir;
  KxcvResult help = RunKxcv({dir.path(), {"--help"}, {}, ""});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("--dump-startup"), std::string::npos);
  EXPECT_NE(help.out.find("--sound=auto|audio|bell|off"), std::string::npos);
  EXPECT_NE(help.out.find("--sound-log=FILE"), std::string::npos);
  KxcvResult version = RunKxcv({dir.path(), {"--version"}, {}, ""});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out.rfind("kxcv ", 0), 0u);
}

}  // namespace
