// Runs the real kxcv binary as a user would.
#pragma once

#include <map>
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
};

KxcvResult RunKxcv(const KxcvRun& run);

// The value of NAME in --dump-startup output ("" when absent).
std::string DumpValue(const std::string& dump, const std::string& name);
