// A key as a PC keyboard types it on the PC-9801: key words, the SHIFT
// state they are read with, or the input front end's Shift-JIS text. The
// terminal and the window both make them, from bytes and from events, and
// type them the same way (key_queue.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace host {

struct TypedKey {
  std::vector<uint16_t> words;  // into the key buffer, together
  bool shift = false;           // SHIFT held while the key is read
  std::string consoleText;      // Shift-JIS text for the console, as from the input front end
  bool bell = false;            // a character that cannot be typed: ring the terminal's bell
  bool operator==(const TypedKey&) const = default;
};

// The key that types `word`, SHIFT held or not.
TypedKey WordKey(uint16_t word, bool shift = false);
// A character that cannot be typed: the bell rings instead.
TypedKey BellKey();

// One character of text from the desktop (UTF-8, `utf8` holds exactly one):
// ASCII on its key, half-width katakana on the kana keyboard's keys,
// anything else with a Shift-JIS form as the input front end's text; a
// character without one is a bell.
TypedKey CharacterKey(std::string_view utf8);

// Puts the key into the machine as the keyboard and the input front end
// would: the console's text, the SHIFT state, the words.
void TypeKey(const TypedKey& key);

}  // namespace host
