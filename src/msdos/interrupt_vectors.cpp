/*
 * Routes breaks through the vector table: CTRL+C in the key buffer and the STOP interrupt both
 * call whatever INT 23h points to at that moment, so a handler the program installed serves both.
 * DOS's own handler runs the end hook, which ResetDosVectors leaves in place.
 */
#include "msdos/interrupt_vectors.h"

#include "pc98/keyboard_bios.h"

namespace msdos {
namespace {

struct DosBreak {
  bool checking = false;
  ProgramEndHook end;
};

DosBreak& State() {
  static DosBreak state;
  return state;
}

void DosBreakHandler() {
  if (State().end) State().end();
}

// STOP: a break, handled as CTRL+C is.
void DosStopHandler() { pc98::CallFar(pc98::VectorAt(kBreakInterrupt)); }

}  // namespace

void ResetDosVectors() {
  State().checking = false;
  pc98::SetVectorAt(kBreakInterrupt, pc98::PlaceHandler(kDosCodeSegment, DosBreakHandler));
  pc98::SetVectorAt(pc98::kStopInterrupt, pc98::PlaceHandler(kDosCodeSegment, DosStopHandler));
}

pc98::FarPtr GetVector(uint8_t number) { return pc98::VectorAt(number); }
void SetVector(uint8_t number, pc98::FarPtr handler) { pc98::SetVectorAt(number, handler); }

void SetBreakChecking(bool on) { State().checking = on; }
bool BreakChecking() { return State().checking; }

void CheckBreak() {
  uint16_t key;
  if (!pc98::PeekKey(key) || (key & 0xFF) != 0x03) return;
  // Taken out before the call, since the handler may not return and the key would be found again.
  pc98::TakeKey(key);
  pc98::CallFar(pc98::VectorAt(kBreakInterrupt));
}

void SetProgramEndHook(ProgramEndHook hook) { State().end = std::move(hook); }

}  // namespace msdos
