// The terminal display (ncursesw): the machine's screen in the current
// terminal, its keys as the PC-9801's.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/frontend.h"

namespace host {

// The current terminal, showing symbols or pixels (--pixels); an error
// text (and nothing) when there is none.
std::unique_ptr<Frontend> MakeTerminalFrontend(KeyScript script, SnapshotWriter snapshots, Pixels pixels,
                                               std::string& error);

}  // namespace host
