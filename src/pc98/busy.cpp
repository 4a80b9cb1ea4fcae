#include "pc98/busy.h"

#include <chrono>

namespace pc98 {
namespace {

struct BusyState {
  BusyHook hook;
  std::chrono::steady_clock::time_point last{};
};

BusyState& State() {
  static BusyState state;
  return state;
}

}  // namespace

void SetBusyHook(BusyHook hook) {
  State().hook = std::move(hook);
  State().last = std::chrono::steady_clock::now();
}

bool PresentationDue() {
  const BusyState& s = State();
  return s.hook && std::chrono::steady_clock::now() - s.last >= std::chrono::milliseconds(kPresentIntervalMs);
}

void Busy() {
  BusyState& s = State();
  if (!s.hook) return;
  auto now = std::chrono::steady_clock::now();
  if (now - s.last < std::chrono::milliseconds(kPresentIntervalMs)) return;
  s.last = now;
  s.hook();
}

}  // namespace pc98
