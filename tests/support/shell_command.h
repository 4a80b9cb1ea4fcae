// A command as one line a reader can paste into a shell.
#pragma once

#include <string>
#include <vector>

// `words` quoted for a POSIX shell, each joined by a blank; every `dir`
// inside a word is written as "$d", so the command runs in a directory the
// reader names d.
std::string ShellCommand(const std::vector<std::string>& words, const std::string& dir);
