#include "support/strace_faults.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>
#include <utility>

#include "support/kxcv_run.h"

namespace {

// The program's absolute path from PATH, or "".
std::string FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':'))
    if (!dir.empty() && access((dir + "/" + name).c_str(), X_OK) == 0) return dir + "/" + name;
  return {};
}

std::vector<std::string> PathFilter(const TracedFiles& files) {
  std::vector<std::string> words{"-P", files.dir};
  for (const std::string& name : files.names) {
    words.push_back("-P");
    words.push_back(files.dir + "/" + name);
  }
  return words;
}

}  // namespace

std::string StraceUnusable() {
  if (FindProgram("strace").empty()) return "strace is not installed";
  // The options of a real run, with a fault at a call never reached.
  KxcvRun run{"", {"--version"}, TracedEnvironment(), ""};
  run.launcher = FaultLauncher({"/", {}}, {"close", "EIO", 65535});
  KxcvResult r = RunKxcv(run);
  if (r.exitCode != 0) return "strace cannot trace kxcv here (exit " + std::to_string(r.exitCode) + "): " + r.err;
  return {};
}

std::vector<std::string> FaultLauncher(const TracedFiles& files, const SyscallFault& fault) {
  // --seccomp-bpf stops kxcv only at the call injected.
  std::vector<std::string> words{FindProgram("strace"), "-f", "-qq", "-o", "/dev/null", "--seccomp-bpf"};
  for (const std::string& w : PathFilter(files)) words.push_back(w);
  std::string inject = fault.call + ":error=" + fault.error;
  if (fault.when > 0) inject += ":when=" + std::to_string(fault.when);
  for (const std::string& w : {std::string("-e"), "trace=" + fault.call, std::string("-e"), "inject=" + inject})
    words.push_back(w);
  return words;
}

std::vector<std::string> LoggingLauncher(const TracedFiles& files, const std::string& logPath) {
  std::vector<std::string> words{FindProgram("strace"), "-f", "-qq", "-y", "-o", logPath};
  for (const std::string& w : PathFilter(files)) words.push_back(w);
  return words;
}

std::vector<TracedCall> TracedCalls(const std::string& log) {
  // Lines "PID call(ARGS) = RESULT" or "PID call(ARGS <unfinished ...>";
  // a call resumed ("PID <... call resumed>") and signals are not calls.
  std::vector<TracedCall> calls;
  std::istringstream lines(log);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string pid, rest;
    words >> pid >> std::ws;
    std::getline(words, rest);
    size_t paren = rest.find('(');
    if (rest.empty() || rest[0] == '<' || rest[0] == '-' || rest[0] == '+' || paren == std::string::npos) continue;
    calls.push_back({pid, rest.substr(0, paren), rest.substr(paren)});
  }
  return calls;
}

std::string CallShape(const TracedCall& call) {
  std::string args = call.text.substr(0, call.text.rfind(" = "));
  std::string shape;
  int depth = 0;
  for (size_t i = 0; i < args.size(); ++i) {
    char c = args[i];
    if (c == '{' && depth++ == 0) shape += "{}";
    if (c == '}') --depth;
    if (depth > 0 || c == '{' || c == '}') continue;
    if (c == '0' && i + 1 < args.size() && args[i + 1] == 'x') {
      shape += "0x";
      for (i += 2; i < args.size() && std::isxdigit(static_cast<unsigned char>(args[i])); ++i) {
      }
      --i;
      continue;
    }
    shape += c;
  }
  return shape;
}

std::map<std::string, int> CallCounts(const std::vector<TracedCall>& calls) {
  std::map<std::pair<std::string, std::string>, int> perThread;
  for (const TracedCall& call : calls) ++perThread[{call.name, call.thread}];
  std::map<std::string, int> counts;
  for (const auto& [key, n] : perThread) counts[key.first] = std::max(counts[key.first], n);
  return counts;
}

std::vector<std::string> WithTimeout(std::vector<std::string> launcher, int seconds) {
  std::vector<std::string> words{FindProgram("timeout"), "-s", "KILL", std::to_string(seconds)};
  words.insert(words.end(), launcher.begin(), launcher.end());
  return words;
}

std::map<std::string, std::string> TracedEnvironment() { return {{"ASAN_OPTIONS", "detect_leaks=0"}}; }
