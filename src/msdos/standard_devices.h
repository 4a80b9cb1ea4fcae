// The standard handles of a DOS program: 1 the console output, 2 the
// error output. On the host they are stdout and stderr.
#pragma once

#include <string_view>

namespace msdos {

// Writes Shift-JIS bytes to standard handle 1 or 2. The host side is a
// Linux text stream in UTF-8: CR LF becomes a line feed and bytes that do
// not convert show as U+FFFD. false for another handle or a failed write.
bool WriteStandard(int handle, std::string_view bytes);

}  // namespace msdos
