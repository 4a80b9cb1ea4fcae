// Long work: machine services that the program calls often while it works
// (file reads) call Busy(), which hands over to the host at most every
// 16 ms so that it can present the screen. Never per store into VRAM.
#pragma once

#include <functional>

namespace pc98 {

constexpr int kPresentIntervalMs = 16;

using BusyHook = std::function<void()>;
void SetBusyHook(BusyHook hook);
void Busy();
// Whether the next Busy() hands over: work only the screen shows (the
// record preview after every entry of a conversion) is drawn then. False
// without a hook.
bool PresentationDue();
// How many times Busy() has handed over so far.
unsigned long HandOvers();

}  // namespace pc98
