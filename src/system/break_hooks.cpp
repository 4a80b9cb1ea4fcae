#include "system/break_hooks.h"

#include "msdos/environment.h"
#include "msdos/interrupt_vectors.h"
#include "pc98/keyboard_bios.h"

namespace {

// The saved vectors; the hooks count as installed while the saved INT 23h
// vector is not zero.
pc98::FarPtr savedBreak{};
pc98::FarPtr savedStop{};

void BreakHandler() {}

}  // namespace

void InstallBreakHooks() {
  if (!savedBreak.IsNull()) return;
  msdos::SetBreakChecking(false);
  savedBreak = msdos::GetVector(msdos::kBreakInterrupt);
  savedStop = msdos::GetVector(pc98::kStopInterrupt);
  pc98::FarPtr handler = pc98::PlaceHandler(msdos::kProgramCodeSegment, BreakHandler);
  msdos::SetVector(msdos::kBreakInterrupt, handler);
  msdos::SetVector(pc98::kStopInterrupt, handler);
}

void RemoveBreakHooks() {
  if (savedBreak.IsNull()) return;
  msdos::SetVector(msdos::kBreakInterrupt, savedBreak);
  msdos::SetVector(pc98::kStopInterrupt, savedStop);
  savedBreak = {};
  savedStop = {};
}
