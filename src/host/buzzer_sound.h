// The buzzer as sound from an audio device. The device lives with SDL2 in
// its own library, so kxcv's main hands its opener in.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace host {

class BuzzerSound {
 public:
  virtual ~BuzzerSound() = default;
  // The buzzer started (true) or stopped at `t`, as the machine switched it.
  virtual void Buzzer(bool on, std::chrono::steady_clock::time_point t) = 0;
};

// Opens the default audio device; nothing, with the reason in `error`,
// when none opens.
using BuzzerSoundOpener = std::function<std::unique_ptr<BuzzerSound>(std::string& error)>;

}  // namespace host
