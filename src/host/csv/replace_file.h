// Writes a host file whole or not at all: a temporary file beside it,
// flushed to disk, then renamed over it, so that a failure leaves the old
// file as it was. No backup is kept: the old file is what the command
// read or wrote before, and the program's conversion keeps its own.
#pragma once

#include <string>
#include <string_view>

namespace host {

// An error text naming the file and the system's reason, empty when written.
std::string ReplaceFile(const std::string& path, std::string_view bytes);

// The whole file in `bytes`; an error text, empty when read.
std::string ReadWholeFile(const std::string& path, std::string& bytes);

}  // namespace host
