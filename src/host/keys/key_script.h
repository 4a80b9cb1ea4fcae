// Key scripts (--keys, --keys-file): the keys and snapshots a run types
// before live input, or as its only input when headless.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/keys/typed_key.h"

namespace host {

enum class SnapshotKind : uint8_t { Text, Attrs, Png };
enum class StepKind : uint8_t { Key, Text, Snapshot };

// One step is 12 bytes, whatever it holds, and a script's texts and paths
// are kept once, in KeyScript::texts: a script takes a small multiple of
// its own size, whatever it is made of.
struct ScriptStep {
  // A text (UTF-8, every character checked) or a snapshot's path: where
  // it lies in KeyScript::texts.
  uint32_t textAt = 0, textSize = 0;
  uint16_t word = 0;  // a key: the word into the key buffer
  StepKind kind : 2 = StepKind::Key;
  SnapshotKind snapshot : 2 = SnapshotKind::Text;
  bool shift : 1 = false;  // a key: SHIFT held while it is read
};

struct KeyScript {
  std::vector<ScriptStep> steps;
  std::string texts;
  std::string_view Text(const ScriptStep& step) const {
    return std::string_view(texts).substr(step.textAt, step.textSize);
  }
};

// Appends the steps of SCRIPT to `out`. The error: one line naming the
// fault and quoting the bad token (control characters escaped, a long
// token cut); empty when the script is good.
std::string ParseKeyScript(std::string_view script, KeyScript& out);

// How one character of a "text" token is typed (`utf8` holds the one
// character): as a character from the desktop is (CharacterKey), and
// nothing for one that cannot be typed: without a Shift-JIS form, or a
// single byte the keyboard has no key for (a control character).
std::optional<TypedKey> TypeCharacter(std::string_view utf8);
// The length of the UTF-8 character that starts `text` (1 for a byte that
// starts none).
size_t Utf8CharLength(std::string_view text);

// Text for an error line: control characters and bytes that are not UTF-8
// as escapes (\n, \t, \x1b), at most `limit` characters then "...".
std::string Printable(std::string_view text, size_t limit = 60);

}  // namespace host
