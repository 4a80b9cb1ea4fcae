// The program's DOS environment holds less than a Linux one: VEZ_ADD and
// KXDEF reach the program as they are, or kxcv does not start at all, so
// that a variable too long or not convertible never makes it convert
// other files.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/address_files.h"
#include "support/kxcv_run.h"
#include "support/program_drives.h"
#include "support/temp_dir.h"

namespace {

using Env = std::map<std::string, std::string>;

// A:\ holds a data file and an old CSV file that a dropped VEZ_ADD would
// convert and replace; A:\DATA\ the files the user named.
void FillDrive(const TempDir& dir) {
  dir.Write("KXmadd.DAT", DataFile(SampleEntries(2)));
  dir.Write("KXmadd.K3", "old\r\n");
  dir.Write("DATA/KXmadd.DAT", DataFile(SampleEntries(3, 10)));
  dir.Write("SET/KX.def", "LINE_COLOR 6\r\n");
}

// What changed between two trees, for the failure message; empty when none.
std::string Changes(const TreeFiles& before, const TreeFiles& after) {
  std::string changes;
  for (const auto& [name, entry] : after) {
    auto old = before.find(name);
    if (old == before.end()) changes += name + " is new; ";
    else if (old->second.bytes != entry.bytes) changes += name + " changed; ";
  }
  for (const auto& [name, entry] : before)
    if (!after.count(name)) changes += name + " is gone; ";
  return changes;
}

TEST(EnvironmentLimit, AProgramVariableThatWouldNotReachItAsItIsIsRefused) {
  const std::string huge(40000, 'x');
  const std::string half(20000, 'x');
  const struct {
    const char* what;
    Env env;
    const char* named;
  } variables[] = {
      {"huge VEZ_ADD", {{"VEZ_ADD", "A:\\DATA\\" + huge}}, "VEZ_ADD"},
      {"huge KXDEF", {{"KXDEF", "A:\\SET\\" + huge}}, "KXDEF"},
      {"both together too long", {{"VEZ_ADD", "A:\\DATA\\" + half}, {"KXDEF", "A:\\SET\\" + half}}, "KXDEF"},
      // é has no Shift-JIS form: as its bytes it would read as ﾃｩ.
      {"VEZ_ADD not Shift-JIS", {{"VEZ_ADD", "A:\\caf\xC3\xA9\\"}}, "VEZ_ADD"},
      {"KXDEF not UTF-8", {{"KXDEF", "A:\\S\xFF\\"}}, "KXDEF"},
  };
  const std::vector<std::string> runs[] = {
      {"--batch"},
      {"--batch", "/M0"},
      {"--dump-startup"},
      {"--display=headless", "--keys=@text:shot.txt Q"},
      {"--display=terminal"},
      {"--display=window"},
  };
  for (const auto& v : variables) {
    for (const std::vector<std::string>& args : runs) {
      TempDir dir;
      FillDrive(dir);
      TreeFiles before = ReadTree(dir.path());
      KxcvResult r = RunKxcv({dir.path(), args, v.env, ""});
      std::string where = std::string(v.what) + " with " + args[0];
      EXPECT_EQ(r.exitCode, 2) << where << ": " << r.err;
      EXPECT_EQ(r.out, "") << where;
      // One line, naming the variable.
      EXPECT_EQ(r.err.rfind("kxcv: ", 0), 0u) << where << ": " << r.err;
      EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << where << ": " << r.err;
      EXPECT_NE(r.err.find(std::string("variable ") + v.named + " "), std::string::npos) << where << ": " << r.err;
      EXPECT_EQ(Changes(before, ReadTree(dir.path())), "") << where;
    }
  }
}

TEST(EnvironmentLimit, VariablesThatFitReachTheProgram) {
  // A long VEZ_ADD that fits: the program cuts it to 80 characters and
  // keeps the directory. A huge other variable before it in the
  // environment is left out instead of it.
  const std::string longValue = "A:\\DATA\\" + std::string(20000, 'x');
  const Env envs[] = {
      {{"VEZ_ADD", "A:\\DATA\\"}, {"KXDEF", "A:\\SET\\"}},
      {{"VEZ_ADD", longValue}, {"KXDEF", "A:\\SET\\"}},
      {{"BIG", std::string(30000, 'b')}, {"VEZ_ADD", longValue}, {"KXDEF", "A:\\SET\\"}},
  };
  for (const Env& env : envs) {
    TempDir dir;
    FillDrive(dir);
    KxcvResult dump = RunKxcv({dir.path(), {"--dump-startup"}, env, ""});
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    EXPECT_EQ(DumpValue(dump.out, "DataDir"), "A:\\DATA\\");
    EXPECT_EQ(DumpValue(dump.out, "SettingsDir"), "A:\\SET\\");
    EXPECT_EQ(DumpValue(dump.out, "LINE_COLOR"), "6");  // read from A:\SET\KX.def

    KxcvResult r = RunKxcv({dir.path(), {"--batch"}, env, ""});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(dir.Read("DATA/KXmadd.K3"), CsvFile(SampleEntries(3, 10)));
    EXPECT_EQ(dir.Read("KXmadd.K3"), "old\r\n");  // A:\ untouched
    EXPECT_FALSE(dir.Exists("KXmadd.bak"));
  }
}

}  // namespace

namespace {

// A program argument is refused likewise: as its bytes, /Tcafé.K3 would
// write a file named cafﾃｩ.K3 beside the user's.
TEST(EnvironmentLimit, AnArgumentWithoutAShiftJisFormIsRefused) {
  for (const char* arg : {"/TA:\\caf\xC3\xA9.K3", "/FA:\\\xFF.DAT"}) {
    TempDir dir;
    FillDrive(dir);
    TreeFiles before = ReadTree(dir.path());
    KxcvResult r = RunKxcv({dir.path(), {"--batch", arg}, {}, ""});
    EXPECT_EQ(r.exitCode, 2) << arg << ": " << r.err;
    EXPECT_EQ(r.err, std::string("kxcv: the argument ") + arg +
                         " has a character with no Shift-JIS form (or bytes that are not UTF-8), "
                         "so the program cannot be given it\n");
    EXPECT_EQ(Changes(before, ReadTree(dir.path())), "") << arg;
  }
}

}  // namespace
