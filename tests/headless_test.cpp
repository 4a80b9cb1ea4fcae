// kxcv --display=headless: key scripts, snapshots and exit codes.
#include <gtest/gtest.h>

#include "support/kxcv_run.h"
#include "support/temp_dir.h"

namespace {

KxcvResult Headless(const TempDir& dir, std::vector<std::string> args) {
  KxcvRun run{dir.path(), {"--display=headless"}, {}, ""};
  run.args.insert(run.args.end(), args.begin(), args.end());
  return RunKxcv(run);
}

TEST(Headless, SnapshotThenKeyEndsTheProgram) {
  TempDir dir;
  dir.Write("KXmadd.DAT", "");  // an input: the menu, not the file dialog, waits first
  KxcvResult r = Headless(dir, {"--keys=@text:t.txt @attrs:a.txt @png:p.png Q"});
  EXPECT_EQ(r.exitCode, 255) << r.err;
  std::string text = dir.Read("t.txt");
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 25);
  std::string attrs = dir.Read("a.txt");
  EXPECT_EQ(attrs.size(), 25u * 240);
  EXPECT_EQ(dir.Read("p.png").substr(1, 3), "PNG");
}

TEST(Headless, ScriptRunningOutWhileTheProgramWaitsIsExitThree) {
  TempDir dir;
  dir.Write("KXmadd.DAT", "");  // an input: the menu, not the file dialog, waits first
  for (const char* script : {"--keys=", "--keys=@text:t.txt"}) {
    KxcvResult r = Headless(dir, {script});
    EXPECT_EQ(r.exitCode, 3) << script << r.err;
    EXPECT_NE(r.err.find("kxcv: the key script ran out"), std::string::npos) << r.err;
  }
  EXPECT_TRUE(dir.Exists("t.txt"));  // the snapshot came before the end
}

TEST(Headless, KeyScriptsAndFilesRunInTheirOrder) {
  TempDir dir;
  dir.Write("KXmadd.DAT", "");  // an input: the menu, not the file dialog, waits first
  dir.Write("keys", "@text:second.txt\n");
  KxcvResult r = Headless(dir, {"--keys=@text:first.txt", "--keys-file=keys", "--keys=Q"});
  EXPECT_EQ(r.exitCode, 255) << r.err;
  EXPECT_TRUE(dir.Exists("first.txt"));
  EXPECT_TRUE(dir.Exists("second.txt"));
}

TEST(Headless, MalformedScriptIsExitTwoBeforeTheProgramStarts) {
  TempDir dir;
  dir.Write("KXmadd.DAT", "");  // an input: the menu, not the file dialog, waits first
  dir.Write("bad", "ESC\nNOKEY\n");
  const std::vector<std::vector<std::string>> cases = {
      {"--keys=@text:t.txt bogus"},
      {"--keys=@text:t.txt", "--keys=\"open"},
      {"--keys=@text:t.txt", "--keys-file=bad"},
      {"--keys=@text:t.txt", "--keys-file=missing"},
  };
  for (const auto& args : cases) {
    KxcvResult r = Headless(dir, args);
    EXPECT_EQ(r.exitCode, 2) << args.back();
    EXPECT_EQ(r.err.substr(0, 6), "kxcv: ") << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_FALSE(dir.Exists("t.txt")) << args.back();
  }
}

TEST(Headless, SnapshotThatCannotBeWrittenIsAHostError) {
  TempDir dir;
  dir.Write("KXmadd.DAT", "");  // an input: the menu, not the file dialog, waits first
  KxcvResult r = Headless(dir, {"--keys=@png:no/such/dir/p.png ESC"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("kxcv: cannot write the snapshot no/such/dir/p.png"), std::string::npos) << r.err;
}

TEST(Displays, ThatCannotOpenAreExitFour) {
  TempDir dir;
  dir.Write("KXmadd.DAT", "");  // an input: the menu, not the file dialog, waits first
  KxcvRun terminal{dir.path(), {}, {}, ""};  // standard input and output are pipes
  KxcvResult r = RunKxcv(terminal);
  EXPECT_EQ(r.exitCode, 4);
  EXPECT_NE(r.err.find("kxcv: the terminal display needs a terminal"), std::string::npos) << r.err;
  KxcvRun window{dir.path(), {"--display=window"}, {}, ""};
  r = RunKxcv(window);
  EXPECT_EQ(r.exitCode, 4);
  EXPECT_NE(r.err.find("kxcv: the window display is not available yet"), std::string::npos) << r.err;
}

}  // namespace
