// Faults during a conversion: writes refused part way by a file-size limit,
// a rename refused by a read-only directory, and a kill in the middle. The
// named output never holds a short file, and a fault that ends the run
// without a message of the program's own is named on stderr.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "support/address_files.h"
#include "support/kxcv_run.h"
#include "support/temp_dir.h"

namespace {

const std::string kOld = "old content\r\n";
const std::string kTooLarge = "kxcv: writing A:\\KXmadd.$$$ failed: File too large\n";

KxcvResult LimitedBatch(const TempDir& dir, std::vector<std::string> args, long limit) {
  KxcvRun run{dir.path(), {"--batch"}, {}, ""};
  run.args.insert(run.args.end(), args.begin(), args.end());
  return RunKxcv(run, limit);
}

void ExpectUntouched(const TempDir& dir, const std::string& output) {
  EXPECT_EQ(dir.Read(output), kOld);
  EXPECT_EQ(dir.Read("KXmadd.bak"), "backup\r\n");
  EXPECT_FALSE(dir.Exists("KXmadd.$$$"));
}

TEST(BatchFaults, WriteRefusedPartWay) {
  struct Case {
    std::vector<std::string> args;
    std::string input, inputName, output;
    long limit;
  } cases[] = {
      {{}, DataFile(SampleEntries(2000)), "KXmadd.DAT", "KXmadd.K3", 100000},
      {{"/M0"}, CsvFile(SampleEntries(200)), "KXmadd.K3", "KXmadd.DAT", 50000},
  };
  for (const Case& c : cases) {
    TempDir dir;
    dir.Write(c.inputName, c.input);
    dir.Write(c.output, kOld);
    dir.Write("KXmadd.bak", "backup\r\n");
    KxcvResult r = LimitedBatch(dir, c.args, c.limit);
    EXPECT_EQ(r.exitCode, 1) << c.output;
    EXPECT_EQ(r.err, kTooLarge) << c.output;
    ExpectUntouched(dir, c.output);
    EXPECT_FALSE(dir.Exists("KXmadd.001"));
  }
}

// The output is buffered: when only the last bytes, flushed by the close,
// go past the limit, every write before succeeded. The close's failure
// must still keep the short file from replacing the old one.
TEST(BatchFaults, FailureShownOnlyByTheClose) {
  std::vector<Entry> entries = SampleEntries(500);
  std::string csv = CsvFile(entries);
  ASSERT_GT(csv.size(), 36000u);
  ASSERT_LT(csv.size(), 65000u);
  TempDir dir;
  dir.Write("KXmadd.DAT", DataFile(entries));
  dir.Write("KXmadd.K3", kOld);
  dir.Write("KXmadd.bak", "backup\r\n");
  KxcvResult r = LimitedBatch(dir, {}, static_cast<long>(csv.size()) - 1);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, kTooLarge);
  ExpectUntouched(dir, "KXmadd.K3");

  r = LimitedBatch(dir, {}, static_cast<long>(csv.size()));
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(dir.Read("KXmadd.K3"), csv);
}

// The output's temporary file is made beside the last "." of the whole
// path, here in the writable root, so only the commit meets the read-only
// directory: its first refused rename is named, and the files stay.
TEST(BatchFaults, CommitRefusedByAReadOnlyDirectory) {
  struct Case {
    bool oldOutput;
    std::string err;
  } cases[] = {
      {false, "kxcv: renaming A:\\DIR.$$$ to A:\\DIR.X\\OUT failed: Permission denied\n"},
      {true, "kxcv: exchanging A:\\DIR.$$$ and A:\\DIR.X\\OUT failed: Permission denied\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    dir.Write("KXmadd.DAT", DataFile(SampleEntries(3)));
    dir.MakeDir("DIR.X");
    if (c.oldOutput) dir.Write("DIR.X/OUT", kOld);
    chmod((dir / "DIR.X").c_str(), 0555);
    KxcvResult r = RunKxcv({dir.path(), {"--batch", "/TA:\\DIR.X\\OUT"}, {}, ""});
    chmod((dir / "DIR.X").c_str(), 0755);
    EXPECT_EQ(r.exitCode, 1) << c.oldOutput;
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(dir.Exists("DIR.X/OUT"), c.oldOutput);
    EXPECT_EQ(dir.Read("DIR.X/OUT"), c.oldOutput ? kOld : "");
    EXPECT_FALSE(dir.Exists("DIR.$$$"));
    EXPECT_FALSE(dir.Exists("DIR.bak"));
  }
}

// Killed in the middle, kxcv leaves its temporary file and the named file
// as it was; the next run removes the stale temporary before it writes.
TEST(BatchFaults, KilledInTheMiddle) {
  std::vector<Entry> entries = SampleEntries(60000);
  TempDir dir;
  dir.Write("KXmadd.DAT", DataFile(entries));
  dir.Write("KXmadd.K3", kOld);
  pid_t pid = StartKxcv({dir.path(), {"--batch"}, {}, ""});
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  struct stat st {};
  while (std::chrono::steady_clock::now() < deadline &&
         !(stat((dir / "KXmadd.$$$").c_str(), &st) == 0 && st.st_size > 100000))
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  kill(pid, SIGKILL);
  ASSERT_EQ(WaitKxcv(pid), 128 + SIGKILL) << "kxcv ended before it could be killed";
  EXPECT_EQ(dir.Read("KXmadd.K3"), kOld);
  ASSERT_TRUE(dir.Exists("KXmadd.$$$"));
  EXPECT_LT(dir.Read("KXmadd.$$$").size(), CsvFile(entries).size());

  KxcvResult r = RunKxcv({dir.path(), {"--batch"}, {}, ""});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(dir.Read("KXmadd.K3"), CsvFile(entries));
  EXPECT_EQ(dir.Read("KXmadd.bak"), kOld);
  EXPECT_FALSE(dir.Exists("KXmadd.$$$"));
}

}  // namespace
