// A command as one line a reader can paste into a shell.
#pragma once

#include <string>
#include <vector>

// `words` quoted for a POSIX shell, each joined by a blank; every `dir`
// inside a word is written as "$d", so the command runs in a directory the
// reader names d.
std::string ShellCommand(const std::vector<std::string>& words, const std::string& dir);

// A shell line's exit status (-1 when it did not exit) and its standard output.
struct CommandResult {
  int status = -1;
  std::string out;
};
CommandResult RunCommandLine(const std::string& line);
