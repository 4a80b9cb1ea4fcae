// kxcv --display=headless: key scripts, snapshots and exit codes.
#include <gtest/gtest.h>

#include <filesystem>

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

// Key files are outside input: only regular files of at most 16 MiB, each
// fault one line that names it, with the token's control characters
// escaped.
TEST(Headless, RefusedKeyFilesNameTheirFaultOnOneLine) {
  TempDir dir;
  dir.Write("newline", "ESC \"a\nb\"\n");
  dir.Write("escape", "\x1b[2J\x1b[31m\n");
  dir.Write("badescape", "\"\\q\"");
  dir.Write("ok", "ESC");
  std::filesystem::resize_file(dir / "ok", 16 * 1024 * 1024 + 1);
  struct Case {
    std::string option, error;
  };
  const Case cases[] = {
      {"--keys-file=/dev/zero", "kxcv: the key file /dev/zero is not a regular file\n"},
      {"--keys-file=.", "kxcv: the key file . is a directory\n"},
      {"--keys-file=ok", "kxcv: the key file ok is larger than 16 MiB\n"},
      {"--keys-file=newline",
       "kxcv: newline: bad key script token '\"a\\nb\"': the text has the control character \\n (only spaces and "
       "printable characters)\n"},
      {"--keys-file=escape", "kxcv: escape: bad key script token '\\x1b[2J\\x1b[31m': not a key"},
      {"--keys-file=badescape", "kxcv: badescape: bad key script token '\"\\q\"': \\q is not an escape"},
      {"--keys=\"\\q\"", "kxcv: bad key script token '\"\\q\"': \\q is not an escape"},
  };
  for (const Case& c : cases) {
    KxcvResult r = Headless(dir, {c.option, "--keys=@text:t.txt"});
    EXPECT_EQ(r.exitCode, 2) << c.option;
    EXPECT_EQ(r.err.substr(0, c.error.size()), c.error) << c.option;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << c.option;
    EXPECT_FALSE(dir.Exists("t.txt")) << c.option;
  }
}

TEST(Headless, KeyFileOfSixteenMibIsTyped) {
  TempDir dir;
  std::string script = "@text:t.txt Q";
  script.resize(16 * 1024 * 1024, ' ');
  dir.Write("keys", script);
  dir.Write("KXmadd.DAT", "");  // an input: the menu, not the file dialog, waits first
  KxcvResult r = Headless(dir, {"--keys-file=keys"});
  EXPECT_EQ(r.exitCode, 255) << r.err;
  EXPECT_TRUE(dir.Exists("t.txt"));
}

TEST(Headless, SnapshotThatCannotBeWrittenIsAHostError) {
  TempDir dir;
  dir.Write("KXmadd.DAT", "");  // an input: the menu, not the file dialog, waits first
  KxcvResult r = Headless(dir, {"--keys=@png:no/such/dir/p.png ESC"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("kxcv: cannot write the snapshot no/such/dir/p.png"), std::string::npos) << r.err;
}

TEST(Sound, OptionsThatAreRefusedAreExitTwo) {
  TempDir dir;
  struct Case {
    std::string option, error;
  };
  const Case cases[] = {
      {"--sound=loud", "kxcv: unknown sound 'loud' (auto, audio, bell or off)\n"},
      {"--sound-log=", "kxcv: --sound-log needs a file name\n"},
      {"--sound-log=no/such/dir/log", "kxcv: cannot write the sound log no/such/dir/log: No such file or directory\n"},
  };
  for (const Case& c : cases) {
    KxcvResult r = Headless(dir, {c.option, "--keys=@text:t.txt ESC"});
    EXPECT_EQ(r.exitCode, 2) << c.option;
    EXPECT_EQ(r.err, c.error);
    EXPECT_FALSE(dir.Exists("t.txt")) << c.option;
  }
}

TEST(Sound, AcceptedOptionsRunTheProgram) {
  TempDir dir;
  for (const char* sound : {"--sound=auto", "--sound=audio", "--sound=bell", "--sound=off"}) {
    dir.Write("log", "old lines\n");
    dir.Write("KXmadd.DAT", "");  // an input: the menu, not the file dialog, waits first
    KxcvResult r = Headless(dir, {sound, "--sound-log=log", "--keys=@text:t.txt Q"});
    EXPECT_EQ(r.exitCode, 255) << sound << r.err;
    EXPECT_TRUE(dir.Exists("t.txt")) << sound;
    EXPECT_EQ(dir.Read("log"), "") << sound;  // made afresh; without B+ no key clicks
  }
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
  EXPECT_NE(r.err.find("kxcv: the window display needs a desktop"), std::string::npos) << r.err;  // no DISPLAY
}

}  // namespace
