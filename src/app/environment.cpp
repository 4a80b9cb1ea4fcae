/*
 * Reads the DOS environment block, found through the segment word in the PSP, as one bounded view
 * that both lookups search.
 */
#include "app/environment.h"

#include <cstring>

#include "msdos/environment.h"
#include "pc98/memory.h"

namespace {

// The environment block's bytes; the walk never leaves them.
std::string_view EnvironmentBlock() {
  uint16_t segment = pc98::PeekWord(msdos::GetPspSegment(), msdos::kPspEnvironmentWord);
  return std::string_view(reinterpret_cast<const char*>(pc98::Far(segment, 0)),
                          msdos::kEnvironmentBytes);
}

// The NUL-ended string at `at`, cut at the block's end.
std::string_view StringAt(std::string_view block, size_t at) {
  std::string_view rest = block.substr(at);
  return rest.substr(0, rest.find('\0'));
}

}  // namespace

std::optional<std::string> GetEnvValue(std::string_view name) {
  std::string_view block = EnvironmentBlock();
  size_t at = 0;
  while (at < block.size()) {
    std::string_view s = StringAt(block, at);
    // An empty string marks the end of the list; the program path behind it must not be searched
    // as a variable.
    if (s.empty()) break;
    if (s.substr(0, name.size()) == name) {
      size_t v = name.size();
      while (v < s.size() && (s[v] == '=' || s[v] == ' ' || s[v] == '\t')) ++v;
      return std::string(s.substr(v));
    }
    at += s.size() + 1;
  }
  return std::nullopt;
}

std::string GetProgramPath() {
  std::string_view block = EnvironmentBlock();
  size_t pair = block.find(std::string_view("\0\0", 2));
  // Two zero bytes end the strings and a two-byte count follows, so the path starts 4 past the
  // pair. With no variables the pair is at 0 and the path at 4.
  if (pair == std::string_view::npos || pair + 4 >= block.size()) return {};
  return std::string(StringAt(block, pair + 4));
}
