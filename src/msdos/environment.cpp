#include "msdos/environment.h"

#include <cstring>

#include "pc98/memory.h"

namespace msdos {

size_t BuildEnvironment(const std::vector<std::string>& strings, std::string_view programPath) {
  uint8_t* block = pc98::Far(kEnvironmentSegment, 0);
  std::memset(block, 0, kEnvironmentBytes);
  // The tail: the empty string's NUL, the count word, the path and its NUL.
  // A path that would crowd out the whole block is cut.
  size_t tail = 1 + 2 + programPath.size() + 1;
  if (tail > kEnvironmentBytes - 1) {
    programPath = programPath.substr(0, kEnvironmentBytes - 1 - 4);
    tail = kEnvironmentBytes - 1;
  }
  size_t at = 0;
  size_t leftOut = 0;
  for (const std::string& s : strings) {
    // Embedded NULs would split a string in two; such a string is left out.
    if (s.empty() || s.find('\0') != std::string::npos || at + s.size() + 1 + tail > kEnvironmentBytes) {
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
