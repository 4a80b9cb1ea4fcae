#include "pc98/keyboard_bios.h"

#include "pc98/interrupts.h"
#include "pc98/memory.h"

namespace pc98 {
namespace {

constexpr uint16_t kBufferStart = 0x0502;
constexpr uint16_t kBufferEnd = 0x0522;  // 16 words
constexpr uint16_t kHead = 0x0524;
constexpr uint16_t kTail = 0x0526;
constexpr uint16_t kCount = 0x0528;
constexpr uint16_t kShiftState = 0x053A;
constexpr uint8_t kSlots = 16;

struct Hooks {
  KeyWaitHook wait;
  NoMoreKeysHook noMoreKeys;
  PollWatch watch;
  uint8_t lastScan = 0;
};

Hooks& TheHooks() {
  static Hooks hooks;
  return hooks;
}

uint16_t Advance(uint16_t pointer) {
  pointer = static_cast<uint16_t>(pointer + 2);
  return pointer >= kBufferEnd ? kBufferStart : pointer;
}

}  // namespace

bool HandOver() {
  Hooks& h = TheHooks();
  if (h.wait && h.wait()) return true;
  if (h.noMoreKeys) h.noMoreKeys();
  return false;
}

bool WatchTurn() {
  Hooks& h = TheHooks();
  return h.watch && h.watch();
}

void SetPollWatch(PollWatch watch) { TheHooks().watch = std::move(watch); }

void ResetKeyboard() {
  PokeWord(0, kHead, kBufferStart);
  PokeWord(0, kTail, kBufferStart);
  Poke(0, kCount, 0);
  Poke(0, kShiftState, 0);
  TheHooks().lastScan = 0;
}

bool PushKey(uint16_t key) {
  uint8_t scan = static_cast<uint8_t>((key >> 8) & 0x7F);
  if (scan == kStopScan) {
    TheHooks().lastScan = scan;
    RaiseInterrupt(kStopInterrupt);
    return true;
  }
  uint8_t count = Peek(0, kCount);
  if (count >= kSlots) return false;
  uint16_t tail = PeekWord(0, kTail);
  PokeWord(0, tail, key);
  PokeWord(0, kTail, Advance(tail));
  Poke(0, kCount, static_cast<uint8_t>(count + 1));
  TheHooks().lastScan = static_cast<uint8_t>((key >> 8) & 0x7F);
  return true;
}

bool KeyWaiting() { return Peek(0, kCount) != 0; }

void SetShiftHeld(bool held) {
  uint8_t state = Peek(0, kShiftState);
  Poke(0, kShiftState, held ? (state | 1) : (state & 0xFE));
}

uint8_t LastScanCode() { return TheHooks().lastScan; }
void NoteKeyStroke(uint8_t scan) { TheHooks().lastScan = static_cast<uint8_t>(scan & 0x7F); }

bool PeekKey(uint16_t& key) {
  if (Peek(0, kCount) == 0) return false;
  key = PeekWord(0, PeekWord(0, kHead));
  return true;
}

bool TakeKey(uint16_t& key) {
  uint8_t count = Peek(0, kCount);
  if (count == 0) return false;
  uint16_t head = PeekWord(0, kHead);
  key = PeekWord(0, head);
  PokeWord(0, kHead, Advance(head));
  Poke(0, kCount, static_cast<uint8_t>(count - 1));
  return true;
}

uint16_t ReadKey() {
  uint16_t key = 0;
  while (!TakeKey(key)) {
    WatchTurn();  // a wait for a key has its turns too; it goes on waiting
    if (!HandOver()) return 0;
  }
  return key;
}

bool PollKey(uint16_t& key) {
  if (WatchTurn()) return false;
  if (TakeKey(key)) return true;
  return HandOver() && TakeKey(key);
}

void SetKeyWaitHook(KeyWaitHook hook) { TheHooks().wait = std::move(hook); }
void SetNoMoreKeysHook(NoMoreKeysHook hook) { TheHooks().noMoreKeys = std::move(hook); }

}  // namespace pc98
