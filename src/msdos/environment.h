// The program's PSP and environment block, as DOS builds them at load time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace msdos {

constexpr uint16_t kPspSegment = 0x0700;
// The program's image follows its PSP: its code, interrupt handlers included.
constexpr uint16_t kProgramCodeSegment = kPspSegment + 0x10;
constexpr uint16_t kEnvironmentSegment = 0x0800;
constexpr uint16_t kEnvironmentBytes = 0x8000;  // 32 KiB, the most DOS gives
constexpr uint16_t kPspEnvironmentWord = 0x2C;

// The bytes the "NAME=VALUE" strings may take, each with its NUL, beside
// the end of the list, the count and this program path.
size_t EnvironmentRoom(std::string_view programPath);

// Lays out the block: the "NAME=VALUE" strings (Shift-JIS) in order, each
// NUL-ended, an empty string, the count 1 and the program path. Strings
// that would not leave room for the rest are left out, so nothing overflows.
// Returns how many strings were left out.
size_t BuildEnvironment(const std::vector<std::string>& strings, std::string_view programPath);

// INT 21h 51h: the running program's PSP.
uint16_t GetPspSegment();

}  // namespace msdos
