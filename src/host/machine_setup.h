// Builds the virtual machine a run of the program starts on.
#pragma once

#include <string>
#include <vector>

#include "host/options.h"

namespace host {

// Memory, DOS memory blocks, drives and the environment block with the
// program path A:\<NAME>.EXE (NAME: the upper-cased base name of argv0).
// Returns an error text for a bad drive spec, or for VEZ_ADD or KXDEF when
// the block cannot give it to the program as it is; empty when all is well.
std::string BootMachine(const Options& options, const char* argv0, char** environment);

// The program's arguments in Shift-JIS, into `args`. An argument that does
// not convert is refused (the error text; empty when all is well): passed
// as its bytes it would name some other file (UTF-8's bytes of "é" are
// the half-width katakana "ﾃｩ").
std::string ProgramArguments(const Options& options, std::vector<std::string>& args);

// UTF-8 to Shift-JIS where it converts, else the bytes unchanged.
std::string ToSjisOrBytes(const std::string& utf8);

}  // namespace host
