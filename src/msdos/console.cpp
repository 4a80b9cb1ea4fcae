#include "msdos/console.h"

#include <algorithm>
#include <deque>

#include "msdos/interrupt_vectors.h"
#include "pc98/crt_bios.h"
#include "pc98/keyboard_bios.h"
#include "pc98/memory.h"

namespace msdos {
namespace {

constexpr uint16_t kKeyNumbers = 0x40;  // F1 ... HELP, HOME and a little room

// The start assignments: the function keys and the editing keys send
// two-byte strings beginning with ESC, as the PC-9801's DOS sets them; the
// cursor keys the usual console codes: up 0Bh, left 08h, right 0Ch, down
// 0Ah; HOME/CLR 1Ah; HELP nothing.
constexpr std::array<KeyRecord, kKeyNumbers> StartKeys() {
  std::array<KeyRecord, kKeyNumbers> keys{};
  constexpr char kFunctionLetters[] = "STUVWEJPQZ";
  for (uint16_t i = 0; i < 10; ++i)
    keys[kKeyF1 + i] = {0x1B, static_cast<uint8_t>(kFunctionLetters[i])};
  keys[kKeyRollUp] = {0x1B, 'V'};
  keys[kKeyRollDown] = {0x1B, 'W'};
  keys[kKeyIns] = {0x1B, 'P'};
  keys[kKeyDel] = {0x1B, 'D'};
  keys[kKeyUp] = {0x0B};
  keys[kKeyLeft] = {0x08};
  keys[kKeyRight] = {0x0C};
  keys[kKeyDown] = {0x0A};
  keys[kKeyHomeClr] = {0x1A};
  return keys;
}

struct Console {
  bool functionKeyLine = true;
  std::array<KeyRecord, kKeyNumbers> keys = StartKeys();
  std::deque<uint8_t> assigned;  // the rest of an assigned string
  std::deque<uint8_t> frontEnd;  // text of the input front end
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

// The key number whose assignment a BIOS key word with character 00h
// sends, or 0.
uint16_t KeyNumber(uint8_t scan) {
  if (scan >= 0x62 && scan <= 0x6B) return static_cast<uint16_t>(kKeyF1 + scan - 0x62);
  if (scan >= 0x36 && scan <= 0x3F) return static_cast<uint16_t>(kKeyRollUp + scan - 0x36);
  return 0;
}

bool NextByte(std::deque<uint8_t>& queue, uint8_t& c) {
  if (queue.empty()) return false;
  c = queue.front();
  queue.pop_front();
  return true;
}

// One character from what is already there.
bool TakeChar(uint8_t& c) {
  if (NextByte(console.assigned, c) || NextByte(console.frontEnd, c)) return true;
  uint16_t word;
  while (pc98::TakeKey(word)) {
    auto ch = static_cast<uint8_t>(word);
    if (ch != 0) {
      c = ch;
      return true;
    }
    uint16_t number = KeyNumber(static_cast<uint8_t>(word >> 8));
    if (number == 0) continue;  // a key without a character: nothing
    const KeyRecord& record = console.keys[number];
    for (size_t i = 0; i < record.size() && record[i] != 0; ++i) console.assigned.push_back(record[i]);
    if (NextByte(console.assigned, c)) return true;
  }
  return false;
}

}  // namespace

bool ReadConsoleChar(uint8_t& c) {
  if (pc98::WatchTurn()) return false;  // a turn of the program's loop, as PollKey's
  if (TakeChar(c)) return true;
  return pc98::HandOver() && TakeChar(c);
}

bool FlushConsoleAndRead(uint8_t& c) {
  console.assigned.clear();
  console.frontEnd.clear();
  uint16_t word;
  while (pc98::TakeKey(word)) {
  }
  return TakeChar(c);
}

void TypeConsoleText(std::string_view sjis) {
  if (!sjis.empty()) pc98::NoteKeyStroke(pc98::kXferScan);
  for (char b : sjis) console.frontEnd.push_back(static_cast<uint8_t>(b));
}

void ResetConsole() {
  console = Console{};
  SetLines(25);
  pc98::Poke(kDosWorkSegment, kConsoleCursorRow, 0);
  pc98::Poke(kDosWorkSegment, kConsoleCursorColumn, 0);
}

void PrintString(std::string_view text) {
  CheckBreak();  // DOS looks for CTRL+C on console output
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
