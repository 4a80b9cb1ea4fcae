#include "msdos/environment.h"

#include <algorithm>
#include <cstring>

#include "pc98/memory.h"

namespace msdos {
namespace {

// The tail: the empty string's NUL, the count word, the path and its NUL.
// A path that would crowd out the whole block is cut.
size_t TailBytes(std::string_view programPath) {
  return std::min<size_t>(1 + 2 + programPath.size() + 1, kEnvironmentBytes - 1);
}

}  // namespace

size_t EnvironmentRoom(std::string_view programPath) { return kEnvironmentBytes - TailBytes(programPath); }

size_t BuildEnvironment(const std::vector<std::string>& strings, std::string_view programPath) {
  uint8_t* block = pc98::Far(kEnvironmentSegment, 0);
  std::memset(block, 0, kEnvironmentBytes);
  size_t room = EnvironmentRoom(programPath);
  programPath = programPath.substr(0, kEnvironmentBytes - room - 4);
  size_t at = 0;
  size_t leftOut = 0;
  for (const std::string& s : strings) {
    // Embedded NULs would split a string in two; such a string is left out.
    if (s.empty() || s.find('\0') != std::string::npos || at + s.size() + 1 > room) {
      ++leftOut;
      continue;
    }
    std::memcpy(block + at, s.data(), s.size());
    at += s.size() + 1;
  }
  // With no strings at all the block still starts with the empty string.
  if (at == 0) at = 1;
  block[at++] = 0;  // the empty string ending the list (or its second NUL)
  block[at++] = 1;  // count of strings after the environment
  block[at++] = 0;
  std::memcpy(block + at, programPath.data(), programPath.size());
  pc98::PokeWord(kPspSegment, kPspEnvironmentWord, kEnvironmentSegment);
  return leftOut;
}

uint16_t GetPspSegment() { return kPspSegment; }

}  // namespace msdos
