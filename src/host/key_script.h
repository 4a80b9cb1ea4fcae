// Key scripts (--keys, --keys-file): the keys and snapshots a run types
// before live input, or as its only input when headless.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace host {

enum class SnapshotKind { Text, Attrs, Png };

struct ScriptStep {
  bool snapshot = false;
  // A key: the words that arrive together (one, or the two bytes of a
  // double-byte character) and whether SHIFT is held while it is read.
  std::vector<uint16_t> words;
  bool shift = false;
  // A snapshot: what to write where.
  SnapshotKind kind = SnapshotKind::Text;
  std::string path;
};

struct ParsedScript {
  std::vector<ScriptStep> steps;
  std::string error;  // empty when the script is good
};

// Appends the steps of SCRIPT to `out`; an error names the bad token.
ParsedScript ParseKeyScript(std::string_view script);

}  // namespace host
