// The system port 37h (the 8255's port C bit set/reset): 06h sounds the
// buzzer, 07h silences it. Other values set bits the machine does not model.
#pragma once

#include <cstdint>
#include <functional>

namespace pc98 {

void ResetSystemPort();  // buzzer off, nothing written yet
void SystemPortOut(uint8_t value);

bool BuzzerSounding();
// The last value written to port 37h (0 when nothing was written).
uint8_t LastSystemPortWrite();

// The host hears the buzzer: called with true when it starts, false when
// it stops.
using BuzzerHook = std::function<void(bool on)>;
void SetBuzzerHook(BuzzerHook hook);

}  // namespace pc98
