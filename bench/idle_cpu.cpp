// The CPU an idle kxcv uses while it waits for a key in a real terminal, in
// each of its ways of waiting: the menu (the keyboard BIOS's wait), a
// message box (polling the BIOS buffer), the line editor (polling the
// DOS console) in a name field and the Change Drive box (the drive line,
// which also watches the floppy drives). kxcv runs on a pseudo-terminal of
// 80 x 25 beside an empty KXmadd.DAT; one run ends at once after reaching
// the state, another after waiting 5 s more in it, and the difference of
// their CPU times (getrusage of the child) over those 5 s is the idle load,
// as a percentage of one core. The same window is also measured inside one run, from the
// scheduler's nanosecond counts of its threads (/proc/PID/task/TID/
// schedstat), which start-up's spread does not blur. Usage: idle_cpu
// [KXCV] (default: the kxcv built beside this program). Each state's line
// ends in MISSED when either measure is 1% or more; the exit status is then
// 1.
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; }

// Reads what the child writes until `until`, or until it has been quiet for
// `quietMs` after writing something (with quietMs > 0). False when it ended.
bool Drain(int master, Clock::time_point until, int quietMs, size_t& bytes) {
  char buffer[4096];
  Clock::time_point last = Clock::now();
  bool any = false;
  while (Clock::now() < until) {
    pollfd fd{master, POLLIN, 0};
    int ready = poll(&fd, 1, 50);
    if (ready > 0) {
      ssize_t n = read(master, buffer, sizeof buffer);
      if (n <= 0) return false;
      bytes += static_cast<size_t>(n);
      any = true;
      last = Clock::now();
    } else if (quietMs > 0 && any && Clock::now() - last > std::chrono::milliseconds(quietMs)) {
      return true;
    }
  }
  return true;
}

// The CPU seconds of all the process's threads so far, from the scheduler.
double ScheduledSeconds(pid_t pid) {
  double total = 0;
  std::error_code ec;
  for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
    std::ifstream in(task.path() / "schedstat");
    long long ns = 0;
    if (in >> ns) total += static_cast<double>(ns) / 1e9;
  }
  return total;
}

// A way of waiting: the keys that lead to it and those that end the run
// from it.
struct WaitState {
  const char* name;
  std::string enter;
  std::vector<std::string> leave;  // typed with a pause after each
};

// One run: the first screen, the keys into the state, `idleSeconds` of
// waiting there, then the keys that end the program. The child's CPU
// seconds, negative when it did not run as expected.
double RunOnce(const std::string& kxcv, const std::string& dir, const WaitState& state, double idleSeconds,
               double& scheduledLoad) {
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int master = -1;
  pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid < 0) return -1;
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(127);
    setenv("TERM", "xterm-256color", 1);
    execl(kxcv.c_str(), kxcv.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  size_t bytes = 0;
  Drain(master, Clock::now() + std::chrono::seconds(10), 300, bytes);
  if (!state.enter.empty()) {
    if (write(master, state.enter.data(), state.enter.size()) != static_cast<ssize_t>(state.enter.size()))
      return -1;
    Drain(master, Clock::now() + std::chrono::seconds(10), 300, bytes);
  }
  auto idle = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(idleSeconds));
  double before = ScheduledSeconds(pid);
  Clock::time_point from = Clock::now();
  Drain(master, from + idle, 0, bytes);
  double window = std::chrono::duration<double>(Clock::now() - from).count();
  scheduledLoad = window > 0 ? (ScheduledSeconds(pid) - before) / window * 100 : 0;
  for (const std::string& keys : state.leave) {
    if (write(master, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) return -1;
    Drain(master, Clock::now() + std::chrono::seconds(2), 300, bytes);
  }
  int status = 0;
  rusage usage{};
  pid_t done = 0;
  for (int i = 0; i < 100 && (done = wait4(pid, &status, WNOHANG, &usage)) == 0; ++i) usleep(20000);
  if (done == 0) {
    kill(pid, SIGKILL);
    wait4(pid, &status, 0, &usage);
    return -1;
  }
  close(master);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 255 || bytes == 0) return -1;
  return Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
}

}  // namespace

int main(int argc, char** argv) {
  std::string kxcv = std::filesystem::absolute(argc > 1 ? argv[1] : KXCV_BINARY).string();
  char pattern[] = "/tmp/kxcv-idle-XXXXXX";
  if (!mkdtemp(pattern)) return 1;
  std::string dir = pattern;
  std::ofstream(dir + "/KXmadd.DAT").flush();  // an input: the menu waits first
  const WaitState states[] = {
      {"the menu", "", {"q"}},
      {"a message box", "\x1b", {"y"}},          // the Quit question
      {"a name field", "f", {"\x1b", "q"}},    // the input name in the file-name dialog
      {"the Change Drive box", "f\t", {"\x1b", "\x1b", "q"}},
  };
  constexpr double kIdle = 5.0;
  constexpr double kTargetPercent = 1.0;
  constexpr int kRounds = 3;
  int failed = 0;
  for (const WaitState& state : states) {
    std::vector<double> loads, scheduled;
    for (int round = 0; round < kRounds; ++round) {
      double ignored = 0, inside = 0;
      double quick = RunOnce(kxcv, dir, state, 0, ignored);
      double idle = RunOnce(kxcv, dir, state, kIdle, inside);
      if (quick < 0 || idle < 0) {
        std::fprintf(stderr, "idle_cpu: %s did not run in the pseudo-terminal as expected\n", kxcv.c_str());
        failed = 1;
        break;
      }
      loads.push_back(std::max(0.0, idle - quick) / kIdle * 100);
      scheduled.push_back(inside);
    }
    if (loads.empty()) continue;
    std::sort(loads.begin(), loads.end());
    std::sort(scheduled.begin(), scheduled.end());
    double load = loads[loads.size() / 2], inside = scheduled[scheduled.size() / 2];
    bool met = load < kTargetPercent && inside < kTargetPercent;
    if (!met) failed = 1;
    std::printf("idle kxcv waiting for a key in %s over %.0f s: %.2f%% of a core (getrusage, median of %zu); "
                "%.2f%% (scheduler); target < %.0f%%%s\n",
                state.name, kIdle, load, loads.size(), inside, kTargetPercent, met ? "" : "  MISSED");
    std::fflush(stdout);
  }
  std::filesystem::remove_all(dir);
  return failed;
}
