// strace as a fault injector: one system call kxcv makes on the files of
// a directory made to fail, and the calls of a clean run counted.
#pragma once

#include <map>
#include <string>
#include <vector>

// The files strace watches: a directory and names in it, there or not.
struct TracedFiles {
  std::string dir;  // absolute, without symbolic links
  std::vector<std::string> names;
};

// Call number `when` (1 the first) of `call` fails with `error`, an
// errno's name; `when` 0: every call.
struct SyscallFault {
  std::string call;
  std::string error;
  int when = 0;
};

// "" where strace can trace kxcv, else why not (not installed, ptrace
// refused).
std::string StraceUnusable();

// strace's words (its path first) that make `fault` on `files`; strace's
// own output is dropped.
std::vector<std::string> FaultLauncher(const TracedFiles& files, const SyscallFault& fault);
// strace's words that log every call on `files` into `logPath`, each
// descriptor followed by its path in <>.
std::vector<std::string> LoggingLauncher(const TracedFiles& files, const std::string& logPath);

// One call of such a log: "openat", "(AT_FDCWD</d>, \"/d/x\", O_RDONLY) = 3</d/x>".
struct TracedCall {
  std::string thread, name, text;
};
std::vector<TracedCall> TracedCalls(const std::string& log);
// A call's arguments without what differs from run to run (addresses,
// structures read back, the result): calls of one shape take one path.
std::string CallShape(const TracedCall& call);
// For each call, the most calls of it one thread made (strace counts
// `when` per thread).
std::map<std::string, int> CallCounts(const std::vector<TracedCall>& calls);

// `launcher` under coreutils' timeout: killed (exit 137) after `seconds`.
std::vector<std::string> WithTimeout(std::vector<std::string> launcher, int seconds);
// The environment a traced kxcv needs: LeakSanitizer cannot run under
// ptrace.
std::map<std::string, std::string> TracedEnvironment();
