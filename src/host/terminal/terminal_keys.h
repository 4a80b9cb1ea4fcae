// Keys of the terminal (as ncurses reads them) as PC-9801 key words.
#pragma once

#include <cstdint>
#include <vector>

namespace host {

struct TypedKey {
  std::vector<uint16_t> words;  // together, as the keyboard would deliver them
  bool shift = false;
};

// A function key (ncurses KEY_ code) or a character (`isKeyCode` false);
// nothing when the key has no PC-9801 counterpart.
bool TerminalKey(int value, bool isKeyCode, TypedKey& key);

}  // namespace host
