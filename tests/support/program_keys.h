// Random bytes turned into a run of the whole program: the first byte
// picks the command line, the environment, the memory and whether ESC y
// follows the keys a few times (which ends the program); each further
// byte one key-script token among the keys the program reacts to (menu
// letters, arrows, RETURN, ESC, y/n, TAB, function and CTRL keys) and
// texts (file names on every drive, kana, kanji), or a change of the
// floppy disk in drive B:.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ProgramRunSetup {
  std::vector<std::string> programArgs;  // UTF-8
  std::vector<std::string> environment;  // NAME=VALUE
  std::optional<unsigned> memoryKib;
};

struct ProgramKeys {
  ProgramRunSetup setup;
  // Key scripts, typed one after the other; the floppy disk changes
  // between two of them.
  std::vector<std::string> scripts;
};

ProgramKeys DecodeProgramKeys(std::string_view bytes);
// The scripts as one, without the disk changes.
std::string JoinedScript(const ProgramKeys& keys);
