// Delay loops: the program counts a loop down to wait; on this machine one
// pass (a delay unit) is a fixed span of real time, slept, not spun, so a
// sound blocks the program as long as it did without costing a core.
#pragma once

#include <cstdint>

namespace pc98 {

constexpr uint32_t kDelayUnitNs = 1000;  // about a microsecond a pass

// Waits `units` delay units.
void DelayLoop(uint32_t units);

}  // namespace pc98
