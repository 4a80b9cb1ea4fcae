// The buzzer through SDL2's audio: the default device (or the driver that
// SDL_AUDIODRIVER names) plays the buzzer's square wave while it is on.
#pragma once

#include <memory>
#include <string>

#include "host/buzzer_sound.h"

namespace host {

// Small blocks keep the sound close behind the buzzer: 256 samples at
// 48 kHz are 5.3 ms.
constexpr int kAudioRate = 48000;
constexpr int kAudioBlock = 256;

// Nothing, with SDL's reason in `error`, when no device opens. Prints
// nothing either way. Closing it lets the last sound play out.
std::unique_ptr<BuzzerSound> OpenBuzzerAudio(std::string& error);

}  // namespace host
