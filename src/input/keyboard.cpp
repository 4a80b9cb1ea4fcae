#include "input/keyboard.h"

#include "msdos/console.h"
#include "pc98/interrupts.h"
#include "pc98/keyboard_bios.h"
#include "pc98/memory.h"
#include "pc98/ports.h"

namespace {

constexpr uint16_t kBufferStart = 0x0502;
constexpr uint16_t kHeadPointer = 0x0524;
constexpr uint16_t kTailPointer = 0x0526;
constexpr uint16_t kKeyCount = 0x0528;
constexpr uint16_t kShiftState = 0x053A;
constexpr uint16_t kKeyboardDataPort = 0x41;

}  // namespace

KeyCode WaitKey() { return pc98::ReadKey(); }

KeyCode PollKey() {
  uint16_t key = 0;
  return pc98::PollKey(key) ? key : 0;
}

bool ReadConsoleKey(KeyCode& key) {
  uint8_t c;
  if (!msdos::ReadConsoleChar(c)) return false;
  key = static_cast<KeyCode>((pc98::In(kKeyboardDataPort) & 0x7F) << 8 | c);
  return true;
}

void DiscardPendingKeys() {
  uint8_t c;
  while (msdos::FlushConsoleAndRead(c)) {
  }
}

void ClearKeyBuffer() {
  pc98::DisableInterrupts();
  pc98::PokeWord(0, kHeadPointer, kBufferStart);
  pc98::PokeWord(0, kTailPointer, kBufferStart);
  pc98::Poke(0, kKeyCount, 0);
  pc98::EnableInterrupts();
}

bool ShiftHeld() { return (pc98::Peek(0, kShiftState) & 1) != 0; }
