#include "pc98/delay.h"

#include <chrono>
#include <thread>

namespace pc98 {

void DelayLoop(uint32_t units) {
  if (units == 0) return;
  std::this_thread::sleep_for(std::chrono::nanoseconds(uint64_t{units} * kDelayUnitNs));
}

}  // namespace pc98
