// The terminal's input bytes as PC-9801 keys. The decoder is our own rather
// than the terminfo key tables: it knows the sequences of xterm, rxvt and
// tmux with their modifiers, the keypad in application mode and UTF-8 text,
// and it tells the caller when bytes may still be the start of a sequence.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "host/keys/typed_key.h"

namespace host {

// A lone ESC byte is the ESC key once no further byte has followed it for
// this long; a sequence's bytes come together, far quicker.
constexpr int kEscapeTimeoutMs = 25;

struct KeyDecoderModes {
  // The terminal's erase character (termios VERASE): that byte is BS. Of
  // 08h and 7Fh, the other is CTRL+H (08h) or BS (7Fh).
  uint8_t erase = 0x7F;
};

// Decodes keys from the start of `bytes`, appending them to `keys`, and
// returns how many bytes it used. Bytes that may begin a longer sequence (an
// ESC, an unfinished escape sequence or UTF-8 character) are left for the
// next call unless `timedOut` (no byte came for kEscapeTimeoutMs): then a
// lone ESC is the ESC key and an unfinished sequence is dropped. Sequences
// of keys the PC-9801 lacks are dropped without a sound.
size_t DecodeTerminalKeys(std::string_view bytes, bool timedOut, const KeyDecoderModes& modes,
                          std::vector<TypedKey>& keys);

}  // namespace host
