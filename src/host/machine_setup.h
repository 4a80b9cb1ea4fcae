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

// The program's arguments in Shift-JIS; an argument that does not convert
// is passed as its bytes, so that it names no file.
std::vector<std::string> ProgramArguments(const Options& options);

// UTF-8 to Shift-JIS where it converts, else the bytes unchanged.
std::string ToSjisOrBytes(const std::string& utf8);

}  // namespace host
