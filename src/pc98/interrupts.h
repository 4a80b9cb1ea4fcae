// Interrupts: the vector table at 0000:0000 (four bytes each, offset then
// segment), the code that vectors point at, and the interrupt flag.
//
// Code here is a C++ function placed at a far address, its identity in the
// vector table. The BIOS and DOS place their own handlers at start; the
// program places its handlers and sets vectors to them through DOS.
#pragma once

#include <cstdint>

namespace pc98 {

struct FarPtr {
  uint16_t segment = 0;
  uint16_t offset = 0;
  bool operator==(const FarPtr&) const = default;
  bool IsNull() const { return segment == 0 && offset == 0; }
};

using InterruptHandler = void (*)();

// Power-on: no code placed, every vector zero, interrupts enabled. The
// BIOS and DOS then place their handlers (ResetKeyboard, ResetDosVectors).
void ResetInterrupts();

// The vector table in memory, as the BIOS and DOS read and write it.
FarPtr VectorAt(uint8_t number);
void SetVectorAt(uint8_t number, FarPtr where);

// Places `handler` in the segment of `segment` and returns its address;
// placing the same handler again gives the same address.
FarPtr PlaceHandler(uint16_t segment, InterruptHandler handler);

// An interrupt call of the code at `where` (INT through a saved vector, as
// a handler chains to the previous one). Nothing happens when no code is
// placed there.
void CallFar(FarPtr where);

// A hardware or software interrupt: the code its vector points at runs.
// While interrupts are disabled a hardware interrupt waits, and runs when
// they are enabled again (software interrupts are not masked: use
// CallFar(VectorAt(n)) for INT n).
void RaiseInterrupt(uint8_t number);

// CLI and STI.
void DisableInterrupts();
void EnableInterrupts();
bool InterruptsEnabled();

}  // namespace pc98
