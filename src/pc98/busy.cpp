#include "pc98/busy.h"

#include <time.h>

#include <chrono>

namespace pc98 {
namespace {

struct BusyState {
  BusyHook hook;
  std::chrono::steady_clock::time_point last{};
  unsigned long handOvers = 0;
};

BusyState& State() {
  static BusyState state;
  return state;
}

// The steady clock to a few milliseconds, read in a fraction of the time:
// a conversion asks after every entry. The one clock of this file, so that
// "due" and "hands over" are the same test.
std::chrono::steady_clock::time_point CoarseNow() {
  // The web build's C library refuses the coarse clock, after a call out to
  // the page's JavaScript.
#if defined(CLOCK_MONOTONIC_COARSE) && !defined(__EMSCRIPTEN__)
  timespec t;
  if (clock_gettime(CLOCK_MONOTONIC_COARSE, &t) == 0)
    return std::chrono::steady_clock::time_point(std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec));
#endif
  return std::chrono::steady_clock::now();
}

}  // namespace

void SetBusyHook(BusyHook hook) {
  State().hook = std::move(hook);
  State().last = CoarseNow();
}

bool PresentationDue() {
  const BusyState& s = State();
  if (!s.hook) return false;
#if defined(__EMSCRIPTEN__)
  // In the page the clock is a call out to JavaScript, dearer than an
  // entry's conversion: it is read at every 32nd question (some 20 us of
  // work apart), the answer in between no.
  static unsigned asked = 0;
  if (++asked % 32 != 0) return false;
#endif
  return CoarseNow() - s.last >= std::chrono::milliseconds(kPresentIntervalMs);
}

void Busy() {
  BusyState& s = State();
  if (!s.hook) return;
  auto now = CoarseNow();
  if (now - s.last < std::chrono::milliseconds(kPresentIntervalMs)) return;
  s.last = now;
  ++s.handOvers;
  s.hook();
}

unsigned long HandOvers() { return State().handOvers; }

}  // namespace pc98
