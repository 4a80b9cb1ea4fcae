// Runs kxcv headless in a start directory with a key script, and reads the
// snapshots the script asked for.
#pragma once

#include <string>
#include <vector>

#include "support/kxcv_run.h"
#include "support/screen_text.h"
#include "support/temp_dir.h"

KxcvResult RunHeadless(const TempDir& dir, const std::string& keys,
                       const std::vector<std::string>& programArgs = {});
ScreenText TextShot(const TempDir& dir, const std::string& name);
ScreenAttrs AttrsShot(const TempDir& dir, const std::string& name);
// A cell attribute: colour * 32 + 1, + 4 reversed.
inline int CellAttr(int colour, bool reverse = false) { return colour * 32 + 1 + (reverse ? 4 : 0); }
// Shift-JIS bytes as UTF-8, as a text snapshot shows them.
std::string SjisToUtf8(const std::string& sjis);
