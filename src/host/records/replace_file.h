// Writes a host file whole or not at all: a temporary file beside it
// (.NAME.kxcv-new), flushed to disk, then put in its place, so that a
// failure leaves the old file as it was. An old file is kept as its backup, as the program keeps
// every file it replaces: the name up to its last "." and "bak" (KXmadd.K3
// becomes KXmadd.bak), or "bak" added to a name without ".".
#pragma once

#include <string>
#include <string_view>

namespace host {

// An error text naming the file and the system's reason, empty when
// written. `source` is the file the bytes were made from: a backup that
// would take its place is refused before anything is written.
std::string ReplaceFile(const std::string& path, std::string_view bytes, const std::string& source);

// The backup name of a host path.
std::string BackupName(const std::string& path);

// The whole file in `bytes`; an error text, empty when read.
std::string ReadWholeFile(const std::string& path, std::string& bytes);

}  // namespace host
