// DOS and the interrupt vectors: get and set (INT 21h 35h / 25h), break
// checking (INT 21h 3301h), and DOS's own handlers of the break interrupts:
// INT 23h (CTRL+C) ends the program, INT 06h (the STOP key) is a break
// like CTRL+C.
#pragma once

#include <cstdint>
#include <functional>

#include "pc98/interrupts.h"

namespace msdos {

constexpr uint16_t kDosCodeSegment = 0x0070;
constexpr uint8_t kBreakInterrupt = 0x23;

// Places DOS's handlers and points INT 06h and INT 23h at them; break
// checking off. Call after pc98::ResetInterrupts.
void ResetDosVectors();

pc98::FarPtr GetVector(uint8_t number);
void SetVector(uint8_t number, pc98::FarPtr handler);

// INT 21h 3301h: DL = 0 off, else on. With it off DOS looks for CTRL+C
// only on console output (INT 21h 09h); this machine does not look on
// other calls either way.
void SetBreakChecking(bool on);
bool BreakChecking();

// Where DOS looks for a break: a CTRL+C (character 03h) next in the key
// buffer is taken out and INT 23h runs.
void CheckBreak();

// DOS's INT 23h handler ends the program; the host says how (it does not
// return).
using ProgramEndHook = std::function<void()>;
void SetProgramEndHook(ProgramEndHook hook);

}  // namespace msdos
