#include "host/script_feeder.h"

#include "pc98/keyboard_bios.h"

namespace host {

ScriptFeeder::Result ScriptFeeder::Feed() {
  while (next_ < steps_.size()) {
    const ScriptStep& step = steps_[next_++];
    if (step.snapshot) {
      error_ = writer_ ? writer_(step.kind, step.path) : "snapshots are not built in";
      if (!error_.empty()) return Result::Failed;
      continue;
    }
    pc98::SetShiftHeld(step.shift);
    for (uint16_t word : step.words) pc98::PushKey(word);
    return Result::Typed;
  }
  return Result::Done;
}

}  // namespace host
