// Runs the real kxcv binary as a user would.
#pragma once

#include <sys/types.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

struct KxcvResult {
  int exitCode = -1;   // the exit status, or 128 + signal
  std::string out;     // stdout
  std::string err;     // stderr
};

struct KxcvRun {
  std::string startDir;                      // where kxcv starts (drive A:)
  std::vector<std::string> args;             // host options and program arguments
  std::map<std::string, std::string> env;    // the whole environment (plus PATH)
  std::string stdinText;                     // fed to standard input
  // A program kxcv runs under (its absolute path and options; kxcv's path
  // and arguments follow them), such as strace; empty: kxcv itself.
  std::vector<std::string> launcher = {};
};

// fileSizeLimit: RLIMIT_FSIZE for kxcv, with SIGXFSZ ignored so that a
// write past it fails (EFBIG) instead of killing the process.
KxcvResult RunKxcv(const KxcvRun& run, std::optional<long> fileSizeLimit = std::nullopt);

// Starts kxcv without waiting (standard input empty, output discarded,
// stderr into the file `errPath` when one is named); WaitKxcv gives its
// exit status, or 128 + signal.
pid_t StartKxcv(const KxcvRun& run, const std::string& errPath = "");
int WaitKxcv(pid_t pid);
// Without waiting: the exit status (or 128 + signal) once it has ended,
// nothing while it runs.
std::optional<int> PollKxcv(pid_t pid);

// The value of NAME in --dump-startup output ("" when absent).
std::string DumpValue(const std::string& dump, const std::string& name);
