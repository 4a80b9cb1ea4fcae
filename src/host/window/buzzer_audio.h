// The buzzer through SDL2's audio: the default device (or the driver that
// SDL_AUDIODRIVER names) plays the buzzer's square wave while it is on.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "host/sound/buzzer_sound.h"

namespace host {

// Small blocks keep the sound close behind the buzzer: 256 samples at
// 48 kHz are 5.3 ms.
constexpr int kAudioRate = 48000;
constexpr int kAudioBlock = 256;

// The device is open only while there is something to play, and closes
// after this much silence: SDL wakes for every block while a device is
// open, paused or not, which an idle kxcv has no use for. The next sound
// opens it again; its start follows the buzzer's switch by the time the
// device takes to open, its length stays exact. Half a second keeps the
// device open while a user types on.
constexpr std::chrono::milliseconds kAudioIdle{500};

// Now: nothing, with SDL's reason in `error`, when no device opens. At
// the first sound: SDL is loaded only then, on the keeper's thread, and a
// device that does not open leaves the buzzer silent. Prints nothing
// either way, then or later. Closing it lets the last sound play out.
std::unique_ptr<BuzzerSound> OpenBuzzerAudio(AudioOpening when, std::string& error);

}  // namespace host
