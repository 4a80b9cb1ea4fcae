// For the fuzz targets: one temporary directory as drive A: for the whole
// run, and fresh DOS files, drives or a whole machine on it per input.
#pragma once

#include <string_view>

#include "support/temp_dir.h"

// The directory behind drive A:, made on first use.
const TempDir& FuzzDrive();
// Files closed, drives reset, A: mapped on FuzzDrive().
void MapFuzzDrive();
// Boots the test machine on FuzzDrive() (memory cleared, files closed).
void BootFuzzMachine();
// Writes `bytes` to the file `name` on drive A:.
void WriteFuzzFile(std::string_view name, std::string_view bytes);
