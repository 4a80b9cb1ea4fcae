#include "host/keys/typed_key.h"

#include <optional>

#include "host/keys/keyboard_layout.h"
#include "msdos/console.h"
#include "pc98/charset.h"
#include "pc98/keyboard_bios.h"

namespace host {

TypedKey WordKey(uint16_t word, bool shift) {
  TypedKey key;
  key.words = {word};
  key.shift = shift;
  return key;
}

TypedKey BellKey() {
  TypedKey key;
  key.bell = true;
  return key;
}

TypedKey CharacterKey(std::string_view utf8) {
  std::optional<std::string> sjis = pc98::Utf8ToSjis(utf8);
  if (!sjis || sjis->empty()) return BellKey();
  if (sjis->size() == 1) {
    uint8_t b = static_cast<uint8_t>((*sjis)[0]);
    std::optional<KeyStroke> stroke = b >= 0xA1 && b <= 0xDF ? KanaKey(b) : AsciiKey(b);
    if (stroke) return WordKey(stroke->word, stroke->shift);
  }
  TypedKey key;
  key.consoleText = *sjis;
  return key;
}

void TypeKey(const TypedKey& key) {
  if (!key.consoleText.empty()) msdos::TypeConsoleText(key.consoleText);
  pc98::SetShiftHeld(key.shift);
  for (uint16_t w : key.words) pc98::PushKey(w);
}

}  // namespace host
