// Every call kxcv makes on a disk image and its journal, failed one at a
// time under strace, and kills in the middle of a conversion into pieces:
// afterwards fsck.fat finds the volume clean, every output name holds its
// old file or its whole new piece, the input is whole, and a failure says
// why.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <set>
#include <thread>

#include "support/address_files.h"
#include "support/disk_images.h"
#include "support/kxcv_run.h"
#include "support/parallel_for.h"
#include "support/strace_faults.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

const FloppyGeometry& TwoHD() { return kFloppies[0]; }

std::string Old(const std::string& name) { return "old " + name + "\r\n"; }

// CSV on the image into address data in pieces on it, over old pieces and
// an old backup; or address data on it into CSV over an old output.
struct Direction {
  const char* name;
  bool toCsv;
  int entries;
};
void PrintTo(const Direction& d, std::ostream* os) { *os << d.name; }

struct Expected {
  std::string name;  // on the image
  std::string old, now;
};

struct Layout {
  std::string input, inputBytes;
  std::vector<Expected> outputs;  // the backup among them
  std::vector<std::string> args;
};

Layout LayoutOf(const Direction& d) {
  std::vector<Entry> entries = SampleEntries(d.entries);
  if (d.toCsv)
    return {"KXMADD.DAT", DataFile(entries),
            {{"KXMADD.K3", Old("K3"), CsvFile(entries)}, {"KXMADD.BAK", Old("BAK"), Old("K3")}},
            {"/FB:\\KXmadd.DAT", "/TB:\\KXmadd.K3"}};
  Layout l{"KXMADD.K3", CsvFile(entries), {}, {"/M0", "/FB:\\KXmadd.K3", "/TB:\\KXmadd.DAT"}};
  for (int n = 0; n <= d.entries / 160; ++n) {
    std::vector<Entry> piece(entries.begin() + n * 160, entries.begin() + std::min(d.entries, n * 160 + 160));
    std::string name = PieceName(n);
    for (char& c : name) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    l.outputs.push_back({name, Old(name), DataFile(piece)});
  }
  l.outputs.push_back({"KXMADD.BAK", Old("BAK"), Old("KXMADD.DAT")});
  return l;
}

// The image with the input and the old files, made once per direction.
std::string MakeImage(const Layout& l, const TempDir& dir) {
  std::string image = dir / "b.img";
  EXPECT_TRUE(FormatRaw(image, TwoHD()));
  dir.Write("input", l.inputBytes);
  EXPECT_TRUE(PutFile(image, dir / "input", l.input));
  for (const Expected& e : l.outputs) {
    dir.Write("old", e.old);
    EXPECT_TRUE(PutFile(image, dir / "old", e.name));
  }
  return ReadBytes(image);
}

// Every rule a run broke, judged by mtools and fsck.fat.
std::vector<std::string> Broken(const Layout& l, const std::string& image, const KxcvResult& r) {
  std::vector<std::string> broken;
  if (r.err.find("ERROR: AddressSanitizer") != std::string::npos || r.err.find("runtime error:") != std::string::npos)
    broken.push_back("a sanitizer report");
  // A fault while the image is opened refuses the drive (exit 2).
  bool refused = r.exitCode == 2 && r.err.rfind("kxcv: drive B: ", 0) == 0;
  if (r.exitCode != 0 && r.exitCode != 1 && !refused) broken.push_back("exit " + std::to_string(r.exitCode));
  // The image as the process left it, before anything opens it again.
  std::string fsck = FsckProblems(image);
  if (!fsck.empty()) broken.push_back("fsck.fat: " + fsck);
  if (GetFile(image, l.input) != l.inputBytes) broken.push_back("the input changed");
  bool allNew = true;
  for (const Expected& e : l.outputs) {
    bool found = false;
    std::string now = GetFile(image, e.name, &found);
    if (now != e.now) allNew = false;
    if (now != e.old && now != e.now) broken.push_back(e.name + " is neither its old file nor its new one");
  }
  bool tempFound = true;
  GetFile(image, "KXMADD.$$$", &tempFound);
  if (tempFound) broken.push_back("KXMADD.$$$ left");
  if (r.exitCode == 0 && !allNew) broken.push_back("exit 0 though not every output is new");
  if (r.exitCode != 0 && r.err.find("kxcv: ") == std::string::npos) broken.push_back("a failure without a kxcv: line");
  return broken;
}

std::string Joined(const std::vector<std::string>& words) {
  std::string s;
  for (const std::string& w : words) s += (s.empty() ? "" : " ") + w;
  return s;
}

class ImageFaults : public testing::TestWithParam<Direction> {
 protected:
  void SetUp() override {
    if (RunShell("command -v mformat >/dev/null && command -v fsck.fat >/dev/null").status != 0)
      GTEST_SKIP() << "mtools or dosfstools missing";
    std::string unusable = StraceUnusable();
    if (!unusable.empty()) GTEST_SKIP() << unusable;
  }
};

TEST_P(ImageFaults, EveryCallOnTheImageFailedInTurn) {
  const Direction& d = GetParam();
  Layout l = LayoutOf(d);
  TempDir made;
  std::string start = MakeImage(l, made);
  auto runWith = [&](const TempDir& dir, std::vector<std::string> launcher) {
    WriteBytes(dir / "b.img", start);
    KxcvRun run{fs::canonical(dir.path()).string(), {"--drive=B=b.img", "--batch"}, TracedEnvironment(), ""};
    run.args.insert(run.args.end(), l.args.begin(), l.args.end());
    run.launcher = WithTimeout(std::move(launcher), 60);
    return RunKxcv(run);
  };
  std::vector<std::string> names{"b.img", "b.img.kxcv-journal"};
  TempDir cleanDir, logDir;
  KxcvResult clean =
      runWith(cleanDir, LoggingLauncher({fs::canonical(cleanDir.path()).string(), names}, logDir / "calls"));
  ASSERT_EQ(clean.exitCode, 0) << clean.err;
  ASSERT_TRUE(Broken(l, cleanDir / "b.img", clean).empty());
  std::map<std::string, int> counts = CallCounts(TracedCalls(logDir.Read("calls")));
  ASSERT_TRUE(counts.count("pwrite64") && counts.count("fdatasync")) << "strace saw no writes on the image";

  // Each call's numbers: all of a call made up to 40 times, else the
  // first and last ten and ten between.
  std::vector<SyscallFault> faults;
  for (const auto& [call, count] : counts) {
    std::set<int> numbers;
    for (int n = 1; n <= count; ++n)
      if (count <= 40 || n <= 10 || n > count - 10 || n % (count / 10) == 0) numbers.insert(n);
    std::vector<std::string> errors{"EIO"};
    if (call == "pwrite64" || call == "fdatasync" || call == "ftruncate") errors.push_back("ENOSPC");
    for (int n : numbers)
      for (const std::string& e : errors) faults.push_back({call, e, n});
  }
  std::vector<std::string> reports(faults.size());
  ParallelFor(faults.size(), [&](size_t i) {
    TempDir dir;
    KxcvResult r = runWith(dir, FaultLauncher({fs::canonical(dir.path()).string(), names}, faults[i]));
    std::vector<std::string> broken = Broken(l, dir / "b.img", r);
    if (broken.empty()) return;
    reports[i] = faults[i].call + " call " + std::to_string(faults[i].when) + " failing with " + faults[i].error +
                 ": " + Joined(broken) + "\n  exit " + std::to_string(r.exitCode) + ", stderr: " + r.err.substr(0, 800);
  });
  size_t failed = 0;
  for (const std::string& report : reports)
    if (!report.empty()) {
      ++failed;
      ADD_FAILURE() << report;
    }
  std::cout << d.name << ": " << faults.size() << " runs, " << failed << " broke a rule; calls:";
  for (const auto& [call, count] : counts) std::cout << " " << call << " " << count;
  std::cout << "\n";
}

// Killed at moments spread over the run: each output old or new, and once
// the next opening has finished a commit the journal holds, a clean volume.
TEST_P(ImageFaults, AKillLeavesOldOrNewFiles) {
  const Direction& d = GetParam();
  Layout l = LayoutOf(d);
  TempDir made;
  std::string start = MakeImage(l, made);
  std::vector<int> delaysMs;
  // A clean run takes some 70 ms here (the sanitizers' build).
  for (int ms = 2; ms <= 150; ms += 4) delaysMs.push_back(ms);
  std::vector<std::string> reports(delaysMs.size());
  ParallelFor(delaysMs.size(), [&](size_t i) {
    TempDir dir;
    WriteBytes(dir / "b.img", start);
    KxcvRun run{dir.path(), {"--drive=B=b.img", "--batch"}, {}, ""};
    run.args.insert(run.args.end(), l.args.begin(), l.args.end());
    pid_t pid = StartKxcv(run);
    std::this_thread::sleep_for(std::chrono::milliseconds(delaysMs[i]));
    kill(pid, SIGKILL);
    WaitKxcv(pid);
    // The next opening of the image: any run that maps it.
    KxcvRun reopen{dir.path(), {"--drive=B=b.img", "--dump-startup"}, {}, ""};
    KxcvResult again = RunKxcv(reopen);
    KxcvResult asIfFailed{1, "", "kxcv: killed"};
    std::vector<std::string> broken = Broken(l, dir / "b.img", asIfFailed);
    if (again.exitCode != 0) broken.push_back("the image did not open again: " + again.err);
    if (fs::exists(dir / "b.img.kxcv-journal")) broken.push_back("the journal stayed after the next opening");
    if (!broken.empty()) reports[i] = "killed after " + std::to_string(delaysMs[i]) + " ms: " + Joined(broken);
  });
  for (const std::string& report : reports)
    if (!report.empty()) ADD_FAILURE() << report;
}

INSTANTIATE_TEST_SUITE_P(Directions, ImageFaults,
                         testing::Values(Direction{"CsvToDataPieces", false, 1000}, Direction{"DataToCsv", true, 200}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
