/*
 * Turns writes of 06h and 07h into buzzer state and hook calls, one call per change of state, with
 * everything kept in one function-local object.
 */
#include "pc98/system_port.h"

namespace pc98 {
namespace {

struct SystemPort {
  bool sounding = false;
  uint8_t last = 0;
  BuzzerHook hook;
};

SystemPort& Port() {
  static SystemPort port;
  return port;
}

}  // namespace

// The hook stays installed and is not called, even if the buzzer was sounding.
void ResetSystemPort() {
  Port().sounding = false;
  Port().last = 0;
}

void SystemPortOut(uint8_t value) {
  SystemPort& p = Port();
  p.last = value;
  if (value != 0x06 && value != 0x07) return;
  bool on = value == 0x06;
  if (on == p.sounding) return;
  p.sounding = on;
  if (p.hook) p.hook(on);
}

bool BuzzerSounding() { return Port().sounding; }
uint8_t LastSystemPortWrite() { return Port().last; }
void SetBuzzerHook(BuzzerHook hook) { Port().hook = std::move(hook); }

}  // namespace pc98
