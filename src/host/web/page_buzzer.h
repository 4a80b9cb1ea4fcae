// The buzzer as the page's sound: onBuzzer(on) as it starts and stops; the
// page plays the wave (WebAudio).
#pragma once

#include <memory>
#include <string>

#include "host/sound/buzzer_sound.h"

namespace host {

// The page's sound; always opens (a page without onBuzzer stays silent).
std::unique_ptr<BuzzerSound> OpenPageBuzzer(AudioOpening when, std::string& error);

}  // namespace host
