// Every call kxcv makes on its files, failed one at a time under strace
// with the errors a disk gives, in both directions, through --batch and
// from the menu, and in the host's commands that replace a file (the
// postal codes, the CSV import): after each run the files are whole and nothing is lost,
// success is told only for a committed conversion, and every failure says
// why on stderr.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

#include "support/address_files.h"
#include "support/conversion_files.h"
#include "support/csv_files.h"
#include "support/kxcv_run.h"
#include "support/parallel_for.h"
#include "support/shell_command.h"
#include "support/strace_faults.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

struct Scenario {
  const char* name;
  bool toCsv;   // address data to CSV, else CSV to address data (/M0)
  int entries;  // in the input
  bool menu;    // from the menu, headless; else --batch
  // A host command in place of the program, from book.DAT (toCsv) or
  // book.K3 to its --output (KXmadd.*) through its safe replace.
  std::vector<std::string> command = {};
};

void PrintTo(const Scenario& s, std::ostream* os) { *os << s.name; }

// A few entries each way, and inputs the program reads in more than one
// piece (it reads 64 KiB at a time), over old outputs and an old backup;
// CSV to address data writes pieces of 160 entries.
const Scenario kScenarios[] = {
    {"DataToCsvBatch", true, 3, false},       {"CsvToDataBatch", false, 321, false},
    {"DataToCsvMenu", true, 3, true},         {"CsvToDataMenu", false, 321, true},
    {"LongDataToCsvBatch", true, 200, false}, {"LongCsvToDataBatch", false, 1600, false},
    {"PostalCodesCommand", true, 200, false, {"--postal-codes=book.DAT", "--output=KXmadd.DAT"}},
    {"ImportCsvCommand", false, 200, false, {"--import-csv=book.K3", "--output=KXmadd.K3"}},
    {"ExportCsvCommand", true, 200, false, {"--export-csv=book.DAT", "--output=KXmadd.csv"}},
    {"ExportVcardCommand", false, 200, false, {"--export-vcard=book.K3", "--output=KXmadd.vcf"}},
};

// What a host command writes from `input`, run once without faults.
std::string CommandOutput(const Scenario& s, const std::string& inputName, const std::string& input,
                          const std::string& outputName) {
  TempDir dir;
  dir.Write(inputName, input);
  KxcvResult r = RunKxcv({dir.path(), s.command, {}, ""});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  return dir.Read(outputName);
}

std::string Old(const std::string& name) { return "old " + name + "\r\n"; }

ConversionFiles FilesOf(const Scenario& s) {
  std::vector<Entry> entries = SampleEntries(s.entries);
  if (!s.command.empty()) {
    // Every other entry's old code and address one the table fills in.
    for (size_t i = 0; i < entries.size(); i += 2) {
      entries[i][2] = "150";
      entries[i][5] = Utf8ToSjisText("東京都渋谷区渋谷2-15-1");
    }
    std::string input = s.toCsv ? DataFile(entries) : CsvFile(entries);
    std::string output = s.command.back().substr(s.command.back().find('=') + 1);
    std::string book = s.toCsv ? "book.DAT" : "book.K3";
    return {book, input, {{output, Old(output), CommandOutput(s, book, input, output)}}, "KXmadd.bak",
            Old("KXmadd.bak"), "." + output + ".kxcv-new"};
  }
  if (s.toCsv)
    return {"KXmadd.DAT", DataFile(entries), {{"KXmadd.K3", Old("KXmadd.K3"), CsvFile(entries)}},
            "KXmadd.bak", Old("KXmadd.bak"), "KXmadd.$$$"};
  ConversionFiles files{"KXmadd.K3", CsvFile(entries), {}, "KXmadd.bak", Old("KXmadd.bak"), "KXmadd.$$$"};
  // An input that ends at a piece's end leaves the next piece only the end line.
  for (int n = 0; n <= s.entries / 160; ++n) {
    std::vector<Entry> piece(entries.begin() + n * 160, entries.begin() + std::min(s.entries, n * 160 + 160));
    files.outputs.push_back({PieceName(n), Old(PieceName(n)), DataFile(piece)});
  }
  return files;
}

// From the menu: eXec, yes, the screen at the next key wait (the Quit
// question after a success), yes.
const char* kShot = "quit.txt";

std::vector<std::string> KxcvArgs(const Scenario& s, const std::string& dir) {
  // Absolute names: strace's path filter matches a name as the call gives it.
  if (!s.command.empty()) {
    std::vector<std::string> args = s.command;
    for (std::string& a : args) a.insert(a.find('=') + 1, dir + "/");
    return args;
  }
  std::vector<std::string> args{"--batch"};
  if (s.menu) args = {"--display=headless", "--keys=RETURN y @text:" + dir + "/" + kShot + " y"};
  if (!s.toCsv) args.push_back("/M0");
  return args;
}

struct Outcome {
  KxcvResult result;
  bool successTold = false;
  FilesAfterRun files;
};

// A run's directory as strace's path filter needs it: absolute, without
// symbolic links.
std::string RunDir(const TempDir& dir) { return fs::canonical(dir.path()).string(); }

Outcome RunScenario(const Scenario& s, const ConversionFiles& files, const std::string& dir,
                    const std::vector<std::string>& launcher) {
  LayOut(files, dir);
  KxcvRun run{dir, KxcvArgs(s, dir), TracedEnvironment(), ""};
  run.launcher = WithTimeout(launcher, 30);
  Outcome o{RunKxcv(run), false, {}};
  std::ostringstream shot;
  shot << std::ifstream(dir + "/" + kShot).rdbuf();
  o.successTold = s.menu ? shot.str().find("Quit Mode") != std::string::npos : o.result.exitCode == 0;
  o.files = CheckFiles(files, dir);
  return o;
}

// A line of the host's that names a reason; the notice that the key script
// ran out names none.
bool HasReasonLine(const std::string& err) {
  std::istringstream lines(err);
  std::string line;
  while (std::getline(lines, line))
    if (line.rfind("kxcv: ", 0) == 0 && line.rfind("kxcv: the key script ran out", 0) != 0) return true;
  return false;
}

// Every rule the run broke. `afterCommits`: the fault came after the last
// commit's renames, where a failure may be told with every output in place.
std::vector<std::string> BrokenRules(const Scenario& s, const Outcome& o, bool afterCommits = false) {
  std::vector<std::string> broken = o.files.broken;
  const KxcvResult& r = o.result;
  if (r.err.find("ERROR: AddressSanitizer") != std::string::npos || r.err.find("runtime error:") != std::string::npos)
    broken.push_back("a sanitizer report");
  if (r.exitCode >= 128 && r.exitCode != 255)
    broken.push_back("killed by signal " + std::to_string(r.exitCode - 128) +
                     " (a crash, or a hang ended by the test)");
  else if (s.menu ? r.exitCode != 255 && r.exitCode != 3 : r.exitCode != 0 && r.exitCode != 1)
    broken.push_back("exit status " + std::to_string(r.exitCode) + ", not one of a conversion's ends");
  if (o.successTold && !o.files.allNew)
    broken.push_back(s.menu ? "the Quit question though not every output was committed"
                            : "exit 0 though not every output was committed");
  if (!o.successTold && o.files.allNew && !afterCommits)
    broken.push_back("a failure told though every output was committed");
  if (!o.successTold && !HasReasonLine(r.err)) broken.push_back("a failure without a \"kxcv: \" line naming why");
  return broken;
}

// The start files of a scenario, kept in the build tree so that a reported
// run can be repeated.
std::string Fixture(const ConversionFiles& files) {
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  fs::path dir = fs::path(KXCV_BUILD_ROOT) / "Testing" / "file_faults" / test->name();
  fs::remove_all(dir);
  fs::create_directories(dir);
  LayOut(files, dir.string());
  return dir.string();
}

std::string Report(const Scenario& s, const std::string& what, const Outcome& o, const std::vector<std::string>& broken,
                   const std::string& fixture, const std::string& dir, const std::vector<std::string>& launcher) {
  std::string text = std::string(s.name) + ", " + what + ":\n";
  for (const std::string& rule : broken) text += "  broken: " + rule + "\n";
  text += "  exit " + std::to_string(o.result.exitCode) + (o.successTold ? ", success told" : ", failure told") +
          "; stderr:\n";
  std::istringstream err(o.result.err.substr(0, 3000));
  for (std::string line; std::getline(err, line);) text += "    " + line + "\n";
  std::vector<std::string> words = launcher;
  words.push_back(KXCV_BINARY);
  for (const std::string& a : KxcvArgs(s, dir)) words.push_back(a);
  text += "  again: d=$(mktemp -d) && cp -a " + ShellCommand({fixture + "/."}, "") +
          " \"$d\" && cd \"$d\" && ASAN_OPTIONS=detect_leaks=0 " + ShellCommand(words, dir) + "\n";
  return text;
}

// A run without faults, every call on the files logged.
struct CleanRun {
  std::string dir;
  std::vector<TracedCall> calls;
  std::string failure;  // a report when the run broke a rule or failed
};

CleanRun RunClean(const Scenario& s, const ConversionFiles& files, const std::string& fixture) {
  TempDir tmp, logDir;
  CleanRun clean{RunDir(tmp), {}, ""};
  std::vector<std::string> launcher = LoggingLauncher({clean.dir, FileNames(files)}, logDir / "calls");
  Outcome o = RunScenario(s, files, clean.dir, launcher);
  std::vector<std::string> broken = BrokenRules(s, o);
  if (!o.successTold) broken.push_back("the conversion failed");
  if (!broken.empty()) clean.failure = Report(s, "a run without faults", o, broken, fixture, clean.dir, launcher);
  clean.calls = TracedCalls(logDir.Read("calls"));
  return clean;
}

// The errors a disk gives for each call; a call not named fails with EIO.
std::vector<std::string> Errors(const std::string& call) {
  static const std::map<std::string, std::vector<std::string>> errors = {
      {"openat", {"EACCES", "EROFS", "ENOSPC", "EDQUOT", "EIO", "EINTR"}},
      {"read", {"EIO", "EINTR"}},
      {"write", {"ENOSPC", "EDQUOT", "EIO", "EINTR"}},
      {"close", {"EIO", "ENOSPC", "EDQUOT", "EINTR"}},
      {"fsync", {"EIO", "ENOSPC", "EDQUOT"}},
      {"fdatasync", {"EIO", "ENOSPC", "EDQUOT"}},
      {"sync_file_range", {"EIO", "ENOSPC"}},
      {"newfstatat", {"EIO", "EACCES"}},
      {"statx", {"EIO", "EACCES"}},
      {"lstat", {"EIO", "EACCES"}},
      {"readlink", {"EIO", "EACCES"}},
      {"getdents64", {"EIO"}},
      {"chmod", {"EROFS", "EACCES", "EIO"}},
      {"unlink", {"EROFS", "EACCES", "EIO"}},
      {"rename", {"EIO", "ENOSPC", "EDQUOT", "EACCES", "EROFS"}},
      {"renameat2", {"EIO", "ENOSPC", "EDQUOT", "EACCES", "EROFS"}},
      {"link", {"EIO", "ENOSPC", "EDQUOT", "EACCES", "EROFS"}},
  };
  auto it = errors.find(call);
  return it == errors.end() ? std::vector<std::string>{"EIO"} : it->second;
}

// Every call number of a call made up to 64 times; of one made more, the
// first few and the last few, and the first and the last of each shape:
// every path the call takes.
std::vector<int> CallNumbers(const std::vector<std::string>& shapes) {
  int count = static_cast<int>(shapes.size());
  std::set<int> numbers;
  if (count <= 64) {
    for (int n = 1; n <= count; ++n) numbers.insert(n);
  } else {
    numbers = {1, 2, 3, count - 2, count - 1, count};
    std::map<std::string, std::pair<int, int>> firstAndLast;
    for (int n = 1; n <= count; ++n) {
      firstAndLast.try_emplace(shapes[n - 1], n, n).first->second.second = n;
    }
    for (const auto& [shape, ends] : firstAndLast) numbers.insert({ends.first, ends.second});
  }
  return {numbers.begin(), numbers.end()};
}

struct PlannedFault {
  SyscallFault fault;
  bool afterCommits;  // the call comes after the clean run's last rename
};

std::vector<PlannedFault> PlanFaults(const std::vector<TracedCall>& calls) {
  size_t lastRename = calls.size();
  for (size_t i = 0; i < calls.size(); ++i)
    if (calls[i].name.rfind("rename", 0) == 0) lastRename = i;
  // Each call's calls in the order one thread makes them, as strace counts
  // when=N: their shapes and where they fall in the log. The thread that
  // makes a call most often stands for all.
  std::map<std::string, std::map<std::string, std::vector<size_t>>> made;
  for (size_t i = 0; i < calls.size(); ++i) made[calls[i].name][calls[i].thread].push_back(i);
  std::vector<PlannedFault> faults;
  for (const auto& [call, threads] : made) {
    const std::vector<size_t>* most = nullptr;
    for (const auto& [thread, at] : threads)
      if (!most || at.size() > most->size()) most = &at;
    std::vector<std::string> shapes;
    for (size_t i : *most) shapes.push_back(CallShape(calls[i]));
    for (int n : CallNumbers(shapes))
      for (const std::string& error : Errors(call)) faults.push_back({{call, error, n}, (*most)[n - 1] > lastRename});
  }
  return faults;
}

std::string Describe(const SyscallFault& f) {
  return f.call + " call " + std::to_string(f.when) + " failing with " + f.error;
}

// The rule a report line names, without its particulars.
std::string RuleKind(const std::string& rule) { return rule.substr(0, rule.find(" (")); }

class FileFaults : public testing::TestWithParam<Scenario> {
 protected:
  void SetUp() override {
    std::string unusable = StraceUnusable();
    if (!unusable.empty()) GTEST_SKIP() << unusable;
  }
};

TEST_P(FileFaults, EveryCallFailedInTurn) {
  const Scenario& s = GetParam();
  ConversionFiles files = FilesOf(s);
  std::string fixture = Fixture(files);
  CleanRun clean = RunClean(s, files, fixture);
  ASSERT_EQ(clean.failure, "");
  std::map<std::string, int> counts = CallCounts(clean.calls);
  ASSERT_TRUE(counts.count("read") && counts.count("write")) << "strace's path filter saw no read or write";

  std::vector<PlannedFault> faults = PlanFaults(clean.calls);
  auto start = std::chrono::steady_clock::now();
  std::vector<std::vector<std::string>> rules(faults.size());
  std::vector<std::string> reports(faults.size());
  ParallelFor(faults.size(), [&](size_t i) {
    TempDir tmp;
    std::string dir = RunDir(tmp);
    std::vector<std::string> launcher = FaultLauncher({dir, FileNames(files)}, faults[i].fault);
    Outcome o = RunScenario(s, files, dir, launcher);
    rules[i] = BrokenRules(s, o, faults[i].afterCommits);
    if (!rules[i].empty()) reports[i] = Report(s, Describe(faults[i].fault), o, rules[i], fixture, dir, launcher);
  });
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  // Each run that broke a rule is a failure of its own; a summary by rule
  // follows on stdout.
  std::map<std::string, std::vector<std::string>> byRule;
  size_t failed = 0;
  for (size_t i = 0; i < faults.size(); ++i) {
    if (rules[i].empty()) continue;
    ++failed;
    ADD_FAILURE() << reports[i];
    const SyscallFault& f = faults[i].fault;
    for (const std::string& rule : rules[i])
      byRule[RuleKind(rule)].push_back(f.call + ":" + f.error + ":" + std::to_string(f.when));
  }
  std::map<std::string, std::set<int>> tried;
  for (const PlannedFault& f : faults) tried[f.fault.call].insert(f.fault.when);
  std::cout << s.name << ": calls of a clean run (most by one thread), and the call numbers failed:";
  for (const auto& [call, count] : counts) std::cout << " " << call << " " << count << "/" << tried[call].size();
  std::cout << "\n"
            << s.name << ": " << faults.size() << " runs in " << seconds << " s, " << failed << " broke a rule\n";
  for (const auto& [rule, where] : byRule) {
    std::cout << "  " << where.size() << " x " << rule << ":";
    for (const std::string& w : where) std::cout << " " << w;
    std::cout << "\n";
  }
}

// A file system without RENAME_NOREPLACE or RENAME_EXCHANGE answers such a
// renameat2 with EINVAL; every commit must still work by other calls. Here
// every renameat2 fails so, with flags or without.
TEST_P(FileFaults, CommitsWithoutRenameFlags) {
  const Scenario& s = GetParam();
  ConversionFiles files = FilesOf(s);
  std::string fixture = Fixture(files);
  TempDir tmp;
  std::string dir = RunDir(tmp);
  std::vector<std::string> launcher = FaultLauncher({dir, FileNames(files)}, {"renameat2", "EINVAL", 0});
  Outcome o = RunScenario(s, files, dir, launcher);
  std::vector<std::string> broken = BrokenRules(s, o);
  if (!o.successTold) broken.push_back("the conversion failed");
  EXPECT_TRUE(broken.empty()) << Report(s, "every renameat2 failing with EINVAL", o, broken, fixture, dir, launcher);
}

// Whether `call` works on the descriptor of `path`: "(N</path>" first.
bool OnDescriptorOf(const TracedCall& call, const std::string& path) {
  size_t end = call.text.find_first_not_of("0123456789", 1);
  if (call.text.rfind("(", 0) != 0 || end == 1 || end == std::string::npos) return false;
  std::string named = "<" + path + ">";
  return call.text.compare(end, named.size() + 1, named + ",") == 0 ||
         call.text.compare(end, named.size() + 1, named + ")") == 0;
}

// The commits of a clean run, as the log shows them: each temporary synced
// after its last write before it takes its name, and the directory synced
// after a commit's renames, before the next temporary is made or the run
// ends.
TEST_P(FileFaults, CommitsReachTheDisk) {
  const Scenario& s = GetParam();
  ConversionFiles files = FilesOf(s);
  CleanRun clean = RunClean(s, files, Fixture(files));
  ASSERT_EQ(clean.failure, "");
  std::string temporary = clean.dir + "/" + files.temporaryName;
  std::vector<std::string> faults;
  std::string commits;  // the log's writes, syncs, renames and creations of the temporary
  bool synced = false, renamed = false;
  int renames = 0;
  for (const TracedCall& call : clean.calls) {
    bool sync = call.name == "fsync" || call.name == "fdatasync";
    bool isRename = call.name.rfind("rename", 0) == 0;
    bool creates = call.name == "openat" && call.text.find("\"" + temporary + "\"") != std::string::npos &&
                   call.text.find("O_CREAT") != std::string::npos;
    if (call.name == "write" && OnDescriptorOf(call, temporary)) synced = false;
    if (sync && OnDescriptorOf(call, temporary)) synced = true;
    if (sync && OnDescriptorOf(call, clean.dir)) renamed = false;
    if (creates && renamed)
      faults.push_back("renames not followed by a sync of the directory before the temporary is made again");
    if (creates) renamed = synced = false;
    if (isRename) {
      ++renames;
      std::string from = call.text.substr(call.text.find('"') + 1);
      if (from.rfind(temporary + "\"", 0) == 0 && !synced)
        faults.push_back("the temporary renamed without a sync after its last write: " + call.name + call.text);
      renamed = true;
    }
    if (sync || isRename || creates) commits += "  " + call.name + call.text + "\n";
  }
  if (renamed) faults.push_back("the last renames not followed by a sync of the directory");
  EXPECT_GT(renames, 0) << "strace's log shows no rename";
  std::string all;
  for (const std::string& f : faults) all += "  " + f + "\n";
  EXPECT_TRUE(faults.empty()) << s.name << ":\n"
                              << all << "the syncs, renames and creations of the temporary:\n"
                              << commits;
}

INSTANTIATE_TEST_SUITE_P(Scenarios, FileFaults, testing::ValuesIn(kScenarios),
                         [](const testing::TestParamInfo<Scenario>& info) { return std::string(info.param.name); });

}  // namespace
