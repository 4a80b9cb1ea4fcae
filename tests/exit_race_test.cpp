// Every early way out of kxcv while the glyph loader may still be reading
// the font: it starts before the display opens and takes milliseconds, and
// these exits come sooner. Hundreds of runs of each, a few at a time as
// from a shell loop, must each end with exactly its own status and its own
// words: never a signal, never a sanitizer's report. One run proves
// nothing, as the race is narrow; a few hundred catch it every time.
#include <signal.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <ostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/kxcv_run.h"
#include "support/temp_dir.h"

namespace {

using Clock = std::chrono::steady_clock;

struct EarlyExit {
  const char* name;
  std::vector<std::string> args;
  int status;
  const char* says;        // in its one line on stderr; nullptr: not a word
  bool hasInput = false;   // an empty KXmadd.DAT in the start directory
};

// RunKxcv's environment has no TERM, DISPLAY or WAYLAND_DISPLAY, and its
// standard input is no terminal.
const EarlyExit kExits[] = {
    {"ScriptRunsOut", {"--display=headless", "--keys=", "/G"}, 3, "the key script ran out"},
    {"SnapshotFails", {"--display=headless", "--keys=@attrs:/", "/G"}, 2, "cannot write the snapshot /"},
    {"NoTerminal", {"--display=terminal", "/G"}, 4, "needs a terminal"},
    {"NoDesktop", {"--display=window", "/G"}, 4, "needs a desktop"},
    {"ProgramEnds", {"--display=headless", "--keys=Q", "/G"}, 255, nullptr, true},
};

constexpr int kRuns = 200;
constexpr size_t kAtOnce = 4;
// A sanitizer's report can deadlock with the exit it interrupts: a run
// still going after this long is hung, killed and counted as a failure.
constexpr auto kHung = std::chrono::seconds(30);

struct Running {
  pid_t pid;
  std::string errName;  // its stderr, in the start directory
  Clock::time_point started;
};

// What is wrong with one run's end; "" when nothing is.
std::string Fault(const EarlyExit& exit, std::optional<int> status, const std::string& err) {
  if (!status) return "hung";
  if (err.find("Sanitizer") != std::string::npos || err.find("runtime error") != std::string::npos)
    return "a sanitizer's report";
  if (*status != exit.status) return "exit status " + std::to_string(*status);
  bool saysIt = exit.says ? err.rfind("kxcv: ", 0) == 0 && err.find('\n') == err.size() - 1 &&
                                err.find(exit.says) != std::string::npos
                          : err.empty();
  return saysIt ? "" : "other words on stderr";
}

void PrintTo(const EarlyExit& exit, std::ostream* os) { *os << exit.name; }

class ExitRace : public testing::TestWithParam<EarlyExit> {};

TEST_P(ExitRace, EveryRunEndsWithItsOwnStatusAndWords) {
  const EarlyExit& exit = GetParam();
  TempDir dir;
  if (exit.hasInput) dir.Write("KXmadd.DAT", "");
  KxcvRun run{dir.path(), exit.args, {}, ""};
  std::vector<Running> running;
  std::vector<std::string> freeErrs;
  for (size_t i = 0; i < kAtOnce; ++i) freeErrs.push_back("err" + std::to_string(i));
  int started = 0;
  std::map<std::string, int> faults;  // how many runs ended so
  std::string first;                  // the first bad run's stderr
  while (started < kRuns || !running.empty()) {
    while (started < kRuns && !freeErrs.empty()) {
      std::string errName = freeErrs.back();
      freeErrs.pop_back();
      running.push_back({StartKxcv(run, dir / errName), errName, Clock::now()});
      ++started;
    }
    for (size_t i = 0; i < running.size();) {
      Running& r = running[i];
      std::optional<int> status = PollKxcv(r.pid);
      bool hung = !status && Clock::now() - r.started > kHung;
      if (!status && !hung) {
        ++i;
        continue;
      }
      if (hung) {
        kill(r.pid, SIGKILL);
        WaitKxcv(r.pid);
      }
      std::string err = dir.Read(r.errName);
      std::string fault = Fault(exit, status, err);
      if (!fault.empty() && faults[fault]++ == 0 && first.empty()) first = err.substr(0, 4000);
      freeErrs.push_back(r.errName);
      running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  std::string tally;
  for (const auto& [fault, runs] : faults) tally += std::to_string(runs) + " " + fault + "; ";
  EXPECT_TRUE(faults.empty()) << "of " << kRuns << " runs: " << tally << "the first's stderr:\n" << first;
}

INSTANTIATE_TEST_SUITE_P(EarlyExits, ExitRace, testing::ValuesIn(kExits),
                         [](const testing::TestParamInfo<EarlyExit>& info) { return info.param.name; });

}  // namespace
