// The desktop's keys as PC-9801 keys. A key that gives a character comes
// as its text (SDL text input: the character with its shift state, or a
// word from the input method) and is typed from that; the key press is
// used for the keys that give none: ESC, RETURN, the cursor and function
// keys, the keypad, and CTRL with a letter.
#pragma once

#include <SDL.h>

#include <optional>
#include <string_view>
#include <vector>

#include "host/keys/typed_key.h"

namespace host {

// A key press: its PC-9801 key, or nothing when the key's character comes
// as text or the PC-9801 has no such key.
std::optional<TypedKey> KeyPressKey(SDL_Keycode key, Uint16 modifiers);

// The keypad's keys are the keypad's, not the digits they also give as
// text: the text that follows such a press is not typed again.
bool IsKeypadKey(SDL_Keycode key);

// Text from the desktop (UTF-8): one key a character; a character without
// a Shift-JIS form is a bell.
std::vector<TypedKey> TextKeys(std::string_view utf8);

}  // namespace host
