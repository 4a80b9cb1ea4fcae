#include "host/frontend.h"

#include <cstdio>
#include <cstdlib>

#include "host/sound_log.h"
#include "msdos/interrupt_vectors.h"
#include "pc98/busy.h"
#include "pc98/keyboard_bios.h"
#include "pc98/system_port.h"

namespace host {

void AttachFrontend(Frontend& frontend) {
  pc98::SetBusyHook([&frontend] { frontend.Present(); });
  pc98::SetKeyWaitHook([&frontend] { return frontend.WaitForInput(); });
  pc98::SetNoMoreKeysHook([&frontend] {
    frontend.Close();
    std::fputs("kxcv: the key script ran out while the program waits for a key\n", stderr);
    std::exit(3);
  });
  // Only reachable when a break key gets past the program's hooks.
  msdos::SetProgramEndHook([&frontend] {
    frontend.Close();
    std::fputs("kxcv: the program was ended by a break key\n", stderr);
    std::exit(0);
  });
}

void DetachFrontend() {
  pc98::SetBusyHook(nullptr);
  pc98::SetKeyWaitHook(nullptr);
  pc98::SetNoMoreKeysHook(nullptr);
  msdos::SetProgramEndHook(nullptr);
}

void AttachBuzzer(Frontend* bell, SoundLog& log, Frontend* audio) {
  pc98::SetBuzzerHook([bell, &log, audio](bool on) {
    if (on && bell) bell->Bell();
    if (audio) audio->Buzzer(on);
    log.Buzzer(on, SoundLog::Clock::now());
  });
}

void DetachBuzzer() { pc98::SetBuzzerHook(nullptr); }

}  // namespace host
