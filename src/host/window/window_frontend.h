// The window display (SDL2): the machine's screen in a desktop window, its
// keys as the PC-9801's, Japanese text from the desktop's input method.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "host/frontend.h"

namespace host {

// A window at `scale` (none: the largest that fits the desktop); an error
// text (and nothing) when there is no desktop or the window cannot open.
std::unique_ptr<Frontend> MakeWindowFrontend(KeyScript script, SnapshotWriter snapshots, std::optional<int> scale,
                                             std::string& error);

}  // namespace host
