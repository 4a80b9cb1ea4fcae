#include "msdos/console.h"

#include <algorithm>

#include "pc98/crt_bios.h"
#include "pc98/memory.h"

namespace msdos {
namespace {

constexpr uint16_t kKeyNumbers = 0x40;  // F1 ... HELP, HOME and a little room

// The cursor keys send the usual console codes: up 0Bh, left 08h,
// right 0Ch, down 0Ah.
constexpr std::array<KeyRecord, kKeyNumbers> StartKeys() {
  std::array<KeyRecord, kKeyNumbers> keys{};
  keys[kKeyUp] = {0x0B};
  keys[kKeyLeft] = {0x08};
  keys[kKeyRight] = {0x0C};
  keys[kKeyDown] = {0x0A};
  return keys;
}

struct Console {
  bool functionKeyLine = true;
  std::array<KeyRecord, kKeyNumbers> keys = StartKeys();
};
Console console;

void SetLines(int lines) {
  uint8_t mode = pc98::SenseCrtMode();
  pc98::SetCrtMode(static_cast<uint8_t>(lines == 20 ? (mode | 1) : (mode & ~1)));
  pc98::Poke(kDosWorkSegment, kConsoleLineMode, lines == 20 ? 0 : 1);
}

// The console's sequences, ESC excluded.
bool Act(std::string_view sequence) {
  if (sequence == "[>1h") console.functionKeyLine = false;
  else if (sequence == "[>1l") console.functionKeyLine = true;
  else if (sequence == "[>3h") SetLines(20);
  else if (sequence == "[>3l") SetLines(25);
  else return false;
  return true;
}

}  // namespace

void ResetConsole() {
  console = Console{};
  SetLines(25);
  pc98::Poke(kDosWorkSegment, kConsoleCursorRow, 0);
  pc98::Poke(kDosWorkSegment, kConsoleCursorColumn, 0);
}

void PrintString(std::string_view text) {
  text = text.substr(0, text.find('$'));
  // The program only ever sends these sequences; the rest of the output
  // would go to a screen the program has taken, so it is dropped.
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\x1b') continue;
    std::string_view sequence = text.substr(i + 1, 4);
    if (Act(sequence)) i += sequence.size();
  }
}

bool FunctionKeyLineShown() { return console.functionKeyLine; }

KeyRecord ReadKeyAssignment(uint16_t key) {
  return key < kKeyNumbers ? console.keys[key] : KeyRecord{};
}

void SetKeyAssignment(uint16_t key, std::string_view bytes) {
  if (key >= kKeyNumbers) return;
  KeyRecord record{};
  size_t n = std::min<size_t>(bytes.find('\0'), record.size() - 1);
  n = std::min(n, bytes.size());
  std::copy_n(bytes.begin(), n, record.begin());
  console.keys[key] = record;
}

}  // namespace msdos
