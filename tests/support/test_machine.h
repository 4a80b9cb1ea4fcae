// A machine for unit tests: memory cleared, DOS memory free, drive A: on a
// temporary directory, an environment block of the given strings.
#pragma once

#include <string>
#include <vector>

#include "support/temp_dir.h"

void BootTestMachine(const TempDir& driveA, const std::vector<std::string>& environment = {},
                     const std::string& programPath = "A:\\KXCV.EXE");

// The machine as key tests need it: memory, display, console and keyboard
// as at power-on.
void ResetKeyTestMachine();
