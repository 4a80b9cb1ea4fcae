/*
 * Switches the buzzer on, waits in a delay loop and switches it off; the two beeps differ only in
 * length, and PlaySound makes Beep depend on KeyClick.
 */
#include "system/sounds.h"

#include "app/app_state.h"
#include "pc98/delay.h"
#include "pc98/ports.h"

namespace {
constexpr uint16_t kSystemPort = 0x37;
}  // namespace

void BuzzerOn() { pc98::Out(kSystemPort, 0x06); }

void BuzzerOffAfter(uint32_t units) {
  pc98::DelayLoop(units);
  pc98::Out(kSystemPort, 0x07);
}

void Beep() {
  BuzzerOn();
  BuzzerOffAfter(kBeepUnits);
}

void ShortBeep() {
  BuzzerOn();
  BuzzerOffAfter(kShortBeepUnits);
}

void PlaySound(int kind) {
  if (kind == kKeyClick && App.KeyClick) Beep();
}
