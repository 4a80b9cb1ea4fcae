#include "host/window/window_keys.h"

#include "host/keys/key_script.h"
#include "host/keys/keyboard_layout.h"

namespace host {
namespace {

std::optional<char> KeypadCharacter(SDL_Keycode key) {
  switch (key) {
    case SDLK_KP_0: return '0';
    case SDLK_KP_1: return '1';
    case SDLK_KP_2: return '2';
    case SDLK_KP_3: return '3';
    case SDLK_KP_4: return '4';
    case SDLK_KP_5: return '5';
    case SDLK_KP_6: return '6';
    case SDLK_KP_7: return '7';
    case SDLK_KP_8: return '8';
    case SDLK_KP_9: return '9';
    case SDLK_KP_PERIOD: return '.';
    case SDLK_KP_DIVIDE: return '/';
    case SDLK_KP_MULTIPLY: return '*';
    case SDLK_KP_MINUS: return '-';
    case SDLK_KP_PLUS: return '+';
    case SDLK_KP_EQUALS: return '=';
    case SDLK_KP_COMMA: return ',';
    default: return std::nullopt;
  }
}

// The keys that give no character. The PC-9801 has HELP where a PC has
// End, and ROLL UP moves the text up, as Page Down does. STOP is F12, as in
// the terminal, and Pause, which a window does get.
std::optional<uint16_t> NamedKey(SDL_Keycode key) {
  switch (key) {
    case SDLK_ESCAPE: return kKeyEsc;
    case SDLK_RETURN: case SDLK_KP_ENTER: case SDLK_RETURN2: return kKeyReturn;
    case SDLK_BACKSPACE: return kKeyBs;
    case SDLK_TAB: return kKeyTab;
    case SDLK_UP: return kKeyUp;
    case SDLK_DOWN: return kKeyDown;
    case SDLK_LEFT: return kKeyLeft;
    case SDLK_RIGHT: return kKeyRight;
    case SDLK_INSERT: return kKeyIns;
    case SDLK_DELETE: return kKeyDel;
    case SDLK_HOME: return kKeyHomeClr;
    case SDLK_END: case SDLK_HELP: return kKeyHelp;
    case SDLK_PAGEDOWN: return kKeyRollUp;
    case SDLK_PAGEUP: return kKeyRollDown;
    case SDLK_F12: case SDLK_PAUSE: return kKeyStop;
    default: break;
  }
  if (key >= SDLK_F1 && key <= SDLK_F10) return FunctionKeyWord(static_cast<int>(key - SDLK_F1) + 1);
  return std::nullopt;
}

}  // namespace

std::optional<TypedKey> KeyPressKey(SDL_Keycode key, Uint16 modifiers) {
  bool shift = (modifiers & KMOD_SHIFT) != 0;
  bool ctrl = (modifiers & KMOD_CTRL) != 0;
  // CTRL with a character key: its key word has the control code (CTRL+M
  // and CTRL+[ too, which a window tells from RETURN and ESC).
  if (ctrl && key >= 0x40 && key < 0x7F) {
    if (std::optional<uint16_t> word = ControlKeyWord(static_cast<uint8_t>(key))) return WordKey(*word);
  }
  if (std::optional<char> c = KeypadCharacter(key)) return WordKey(*KeypadWord(*c));
  if (std::optional<uint16_t> word = NamedKey(key)) return WordKey(*word, shift);
  return std::nullopt;
}

bool IsKeypadKey(SDL_Keycode key) { return KeypadCharacter(key).has_value(); }

std::vector<TypedKey> TextKeys(std::string_view utf8) {
  std::vector<TypedKey> keys;
  while (!utf8.empty()) {
    size_t length = Utf8CharLength(utf8);
    keys.push_back(CharacterKey(utf8.substr(0, length)));
    utf8.remove_prefix(length);
  }
  return keys;
}

}  // namespace host
