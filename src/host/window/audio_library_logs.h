// The audio libraries' own messages, kept off the terminal through their
// log hooks: ALSA's complaints (no card, an underrun) and SDL's about
// audio would land on the screen of the terminal display, and kxcv says
// itself what a user needs to know of the device. The process's stderr is
// never touched: kxcv's own lines go out on it meanwhile, from any thread.
#pragma once

namespace host {

// Before SDL's audio starts, from whichever thread starts it: SDL's
// messages about audio and all of ALSA's go nowhere from then on; SDL's
// others go where they went.
void QuietAudioLibraries();

}  // namespace host
