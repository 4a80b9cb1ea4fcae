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

// When the device opens: now, so that a missing one is known before the
// display starts; or at the first sound, so that a run that never sounds
// never loads the audio libraries (some 6 MiB and 20 ms of a start).
enum class AudioOpening { Now, AtFirstSound };

// Opens the default audio device; nothing, with the reason in `error`,
// when none opens now. Opened at the first sound, it is always there and
// silent when no device opens then.
using BuzzerSoundOpener = std::function<std::unique_ptr<BuzzerSound>(AudioOpening when, std::string& error)>;

}  // namespace host
