#include "pc98/interrupts.h"

#include <map>
#include <utility>
#include <vector>

#include "pc98/memory.h"

namespace pc98 {
namespace {

struct InterruptState {
  // Code by linear address; each segment hands out offsets from 0100h in
  // steps of 16, like small entry stubs.
  std::map<uint32_t, InterruptHandler> code;
  std::map<std::pair<uint16_t, InterruptHandler>, FarPtr> placed;
  std::map<uint16_t, uint16_t> nextOffset;
  bool enabled = true;
  std::vector<uint8_t> pending;
};

InterruptState& State() {
  static InterruptState state;
  return state;
}

uint32_t LinearOf(FarPtr p) { return Linear(p.segment, p.offset); }

}  // namespace

void ResetInterrupts() {
  State() = InterruptState{};
  for (uint16_t i = 0; i < 256 * 4; ++i) Poke(0, i, 0);
}

FarPtr VectorAt(uint8_t number) {
  uint16_t at = static_cast<uint16_t>(number * 4);
  return {PeekWord(0, static_cast<uint16_t>(at + 2)), PeekWord(0, at)};
}

void SetVectorAt(uint8_t number, FarPtr where) {
  uint16_t at = static_cast<uint16_t>(number * 4);
  PokeWord(0, at, where.offset);
  PokeWord(0, static_cast<uint16_t>(at + 2), where.segment);
}

FarPtr PlaceHandler(uint16_t segment, InterruptHandler handler) {
  InterruptState& s = State();
  auto known = s.placed.find({segment, handler});
  if (known != s.placed.end()) return known->second;
  uint16_t& next = s.nextOffset.try_emplace(segment, uint16_t{0x0100}).first->second;
  FarPtr where{segment, next};
  next = static_cast<uint16_t>(next + 16);
  s.code[LinearOf(where)] = handler;
  s.placed[{segment, handler}] = where;
  return where;
}

void CallFar(FarPtr where) {
  const auto& code = State().code;
  auto found = code.find(LinearOf(where));
  if (found != code.end()) found->second();
}

void RaiseInterrupt(uint8_t number) {
  InterruptState& s = State();
  if (!s.enabled) {
    for (uint8_t n : s.pending)
      if (n == number) return;  // one request line each: a second one merges
    s.pending.push_back(number);
    return;
  }
  CallFar(VectorAt(number));
}

void DisableInterrupts() { State().enabled = false; }

void EnableInterrupts() {
  InterruptState& s = State();
  s.enabled = true;
  while (s.enabled && !s.pending.empty()) {
    uint8_t n = s.pending.front();
    s.pending.erase(s.pending.begin());
    CallFar(VectorAt(n));
  }
}

bool InterruptsEnabled() { return State().enabled; }

}  // namespace pc98
