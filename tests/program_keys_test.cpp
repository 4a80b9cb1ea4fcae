// The whole-program fuzzer's inputs through the real binary: each seed
// (fuzz/corpus/program_fuzz) typed into kxcv --display=headless on the
// same drives, with the same checks, and the checks themselves.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/address_files.h"
#include "support/kxcv_run.h"
#include "support/program_drives.h"
#include "support/program_keys.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

constexpr int kBoundSeconds = 60;

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs the keys headless on fresh drives under `root`; the exit status, or
// -1 when kxcv did not end within the bound (it is then killed).
int RunKeys(const TempDir& root, const ProgramKeys& keys) {
  MakeProgramDrives(root.path());
  KxcvRun run{root / "a", {"--display=headless", "--keys=" + JoinedScript(keys)}, {}, ""};
  for (const std::string& spec : ProgramDriveSpecs(root.path())) run.args.push_back("--drive=" + spec);
  if (keys.setup.memoryKib) run.args.push_back("--memory=" + std::to_string(*keys.setup.memoryKib));
  run.args.insert(run.args.end(), keys.setup.programArgs.begin(), keys.setup.programArgs.end());
  for (const std::string& e : keys.setup.environment) {
    size_t eq = e.find('=');
    run.env[e.substr(0, eq)] = e.substr(eq + 1);
  }
  pid_t pid = StartKxcv(run);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kBoundSeconds);
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::vector<fs::path> Seeds() {
  std::vector<fs::path> seeds;
  for (auto& e : fs::directory_iterator(KXCV_PROGRAM_FUZZ_CORPUS)) seeds.push_back(e.path());
  std::sort(seeds.begin(), seeds.end());
  return seeds;
}

TEST(ProgramKeys, EverySeedEndsAndLeavesTheFilesWhole) {
  std::vector<fs::path> seeds = Seeds();
  ASSERT_FALSE(seeds.empty());
  for (const fs::path& seed : seeds) {
    ProgramKeys keys = DecodeProgramKeys(ReadBytes(seed));
    TempDir root;
    MakeProgramDrives(root.path());
    TreeFiles before = ReadTree(root.path());
    int code = RunKeys(root, keys);
    EXPECT_TRUE(code == 255 || code == 3) << seed.filename() << ": exit " << code << "\n  keys: " << JoinedScript(keys);
    InsertFloppyDisk(root.path());
    EXPECT_EQ(CheckProgramDrives(before, ReadTree(root.path()), code == 3), "")
        << seed.filename() << "\n  keys: " << JoinedScript(keys);
  }
}

// The seeds reach what they are named for: a conversion replaces the
// default CSV output, one of 170 entries leaves two pieces on B:, and the
// way out ends the program.
TEST(ProgramKeys, SeedsConvert) {
  TempDir root;
  ASSERT_EQ(RunKeys(root, DecodeProgramKeys(ReadBytes(fs::path(KXCV_PROGRAM_FUZZ_CORPUS) / "convert_to_csv"))), 255);
  EXPECT_EQ(root.Read("a/KXmadd.K3"), CsvFile(SampleEntries(3)));
  EXPECT_EQ(root.Read("a/KXmadd.bak"), CsvFile(SampleEntries(4, 10)));
  EXPECT_FALSE(root.Exists("a/KXmadd.$$$"));

  TempDir pieces;
  RunKeys(pieces, DecodeProgramKeys(ReadBytes(fs::path(KXCV_PROGRAM_FUZZ_CORPUS) / "convert_big_to_pieces")));
  EXPECT_TRUE(IsCompleteDataFile(pieces.Read("b/OUT.DAT")));
  EXPECT_TRUE(IsCompleteDataFile(pieces.Read("b/OUT.001")));

  // ESC y after the keys ends the program from inside a dialog.
  TempDir out;
  EXPECT_EQ(RunKeys(out, DecodeProgramKeys(ReadBytes(fs::path(KXCV_PROGRAM_FUZZ_CORPUS) / "way_out_of_a_dialog"))), 255);
}

TEST(ProgramKeys, BytesBecomeTokensAndDiskChanges) {
  std::string bytes = {'\x04', 0, 28, 101, 3, 102};  // RETURN y | ESC RETURN (102 wraps to 0)
  ProgramKeys keys = DecodeProgramKeys(bytes);
  EXPECT_EQ(keys.setup.programArgs, (std::vector<std::string>{"/M0", "/FBIG.K3", "/TB:OUT.DAT"}));
  ASSERT_EQ(keys.scripts.size(), 2u);
  EXPECT_EQ(keys.scripts[0], "RETURN y");
  EXPECT_EQ(keys.scripts[1], "ESC RETURN");
  EXPECT_EQ(JoinedScript(keys), "RETURN y ESC RETURN");
  EXPECT_EQ(DecodeProgramKeys(std::string{'\x68'}).setup.memoryKib, 40u);
  ProgramKeys ended = DecodeProgramKeys(std::string{'\x80', 3});
  EXPECT_EQ(ended.scripts.back().substr(0, 15), "ESC ESC y ESC y");
}

// Each key token is one the key-script parser takes.
TEST(ProgramKeys, EveryByteIsAKeyScript) {
  std::string bytes(1, '\x80');
  for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  TempDir dir;
  dir.Write("KXmadd.DAT", "");
  KxcvRun run{dir.path(), {"--display=headless", "--keys=" + JoinedScript(DecodeProgramKeys(bytes)), "--dump-startup"}, {}, ""};
  KxcvResult r = RunKxcv(run);
  EXPECT_EQ(r.exitCode, 0) << r.err;
}

// The checks find each fault they are for.
TEST(ProgramDrives, ChecksFindWhatARunMustNotLeave) {
  TempDir root;
  MakeProgramDrives(root.path());
  TreeFiles before = ReadTree(root.path());
  EXPECT_EQ(CheckProgramDrives(before, before, false), "");

  std::string data = DataFile(SampleEntries(2));
  std::string csv = CsvFile(SampleEntries(3));
  struct Case {
    const char* name;
    std::string bytes;
    bool cutOff;
    bool wrong;
  };
  const Case cases[] = {
      {"a/NEW.DAT", data, false, false},
      {"a/NEW.DAT", data.substr(0, data.size() - kEndLine.size()), false, true},  // no end line
      {"a/NEW.DAT", data.substr(0, data.size() - 5), false, true},
      {"a/NEW.K3", csv, false, false},                                  // as many lines as KXmadd.DAT
      {"a/NEW.K3", CsvFile(SampleEntries(100)), false, true},           // no file has 100 entries
      {"a/NEW.K3", csv.substr(0, csv.size() - 3), false, true},         // cut in a line
      {"a/KXmadd.K3", "", false, false},                                // an empty input's conversion
      {"a/OUT.$$$", data, true, false},
      {"a/OUT.$$$", data, false, true},
      {"a/KXmadd.bak", csv, false, false},                              // an earlier file
      {"a/KXmadd.bak", "half a file", false, true},
      {"canary.txt", "changed", false, true},
      {"canary/KXmadd.DAT", csv, false, true},
      {"escaped.K3", csv, false, true},
  };
  for (const Case& c : cases) {
    TreeFiles after = before;
    after[c.name].bytes = c.bytes;
    EXPECT_EQ(CheckProgramDrives(before, after, c.cutOff).empty(), !c.wrong) << c.name;
  }
  TreeFiles lost = before;
  lost.erase("a/NOEND.DAT");
  EXPECT_NE(CheckProgramDrives(before, lost, false), "");
  // A backup gives way only to a commit of its base.
  TreeFiles backupLost = before;
  backupLost.erase("a/KXmadd.bak");
  EXPECT_NE(CheckProgramDrives(before, backupLost, false), "");
  backupLost["a/KXmadd.K3"].bytes = CsvFile(SampleEntries(3));
  EXPECT_EQ(CheckProgramDrives(before, backupLost, false), "");
  TreeFiles backupAsOutput = before;  // the output named kxmadd.bak
  backupAsOutput.erase("a/KXmadd.bak");
  backupAsOutput["a/kxmadd.bak"].bytes = CsvFile(SampleEntries(3));
  EXPECT_EQ(CheckProgramDrives(before, backupAsOutput, false), "");
  TreeFiles renamed = before;
  renamed["a/kxmadd.k3"] = renamed["a/KXmadd.K3"];
  renamed.erase("a/KXmadd.K3");
  EXPECT_EQ(CheckProgramDrives(before, renamed, false), "");  // replaced under the name as typed
}

TEST(ProgramDrives, ReaderCounts) {
  EXPECT_EQ(DataEntryCount(DataFile(SampleEntries(3))), 3);
  EXPECT_EQ(DataEntryCount(DataFile(SampleEntries(2), false)), 2);
  EXPECT_EQ(DataEntryCount(DataFile(SampleEntries(2)).substr(0, 100)), -1);
  EXPECT_EQ(DataEntryCount("ADDRES_DAT_END:\r\n"), 0);
  EXPECT_EQ(LineCount(std::string(1023, 'x') + "\r\n"), 2);  // a full read, then the empty rest
  EXPECT_EQ(LineCount("a\r\nb\x1A" "c\r\n"), 2);             // 1Ah ends the file
}

}  // namespace
