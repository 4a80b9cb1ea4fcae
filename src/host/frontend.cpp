#include "host/frontend.h"

#include <cstdio>
#include <cstdlib>

#include "host/file_failures.h"
#include "host/sound/sound_log.h"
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
    ReportFileFailures();
    std::fputs("kxcv: the key script ran out while the program waits for a key\n", stderr);
    std::exit(3);
  });
  // Only reachable when a break key gets past the program's hooks.
  msdos::SetProgramEndHook([&frontend] {
    frontend.Close();
    ReportFileFailures();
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

void AttachBuzzer(Frontend* bell, BuzzerSound* audio, SoundLog& log) {
  pc98::SetBuzzerHook([bell, audio, &log](bool on) {
    // One time for both, so that the log tells how long the device played.
    SoundLog::Clock::time_point now = SoundLog::Clock::now();
    if (audio) audio->Buzzer(on, now);
    if (on && bell) bell->Bell();
    log.Buzzer(on, now);
  });
}

void DetachBuzzer() { pc98::SetBuzzerHook(nullptr); }

}  // namespace host
