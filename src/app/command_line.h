// The two passes over the command line. Arguments are Shift-JIS, without
// the program's own name.
#pragma once

#include <span>
#include <string>

using Arguments = std::span<const std::string>;

// First pass, before the settings: /@, /D, /G.
void ReadSwitches(Arguments args);
// Second pass, after the default names: /M, /F, /T.
void ReadFileOptions(Arguments args);
