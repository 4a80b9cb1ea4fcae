#include "support/shell_command.h"

#include <sys/wait.h>

#include <cstdio>

namespace {

std::string Quoted(const std::string& text) {
  if (!text.empty() && text.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
                                              "-_./=:,+@%") == std::string::npos)
    return text;
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

std::string ShellCommand(const std::vector<std::string>& words, const std::string& dir) {
  std::string line;
  for (const std::string& word : words) {
    if (!line.empty()) line += ' ';
    size_t from = 0;
    for (size_t at; !dir.empty() && (at = word.find(dir, from)) != std::string::npos; from = at + dir.size()) {
      if (at > from) line += Quoted(word.substr(from, at - from));
      line += "\"$d\"";
    }
    if (from < word.size() || word.empty()) line += Quoted(word.substr(from));
  }
  return line;
}

CommandResult RunCommandLine(const std::string& line) {
  CommandResult result;
  FILE* pipe = popen(line.c_str(), "r");
  if (!pipe) return result;
  char buffer[4096];
  size_t got;
  while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, got);
  int status = pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}
