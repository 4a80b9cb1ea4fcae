// The keyboard BIOS: INT 18h 00h and 05h over the key buffer in the BIOS
// work area (16 words at 0000:0502, head 0000:0524, tail 0000:0526, count
// 0000:0528; shift state 0000:053A), and port 41h (the last scan code).
#pragma once

#include <cstdint>
#include <functional>

namespace pc98 {

void ResetKeyboard();

// Puts a key word (scan code high, character low) into the buffer, as the
// keyboard interrupt does; false when the buffer is full.
bool PushKey(uint16_t key);
// Whether a key waits in the buffer.
bool KeyWaiting();

// INT 18h 00h: the next key word, waiting for one.
uint16_t ReadKey();
// INT 18h 05h: the next key word and true, or false when none waits.
bool PollKey(uint16_t& key);

// Called while ReadKey has nothing to return: the host presents the screen
// and blocks on its input, pushing keys. It returns false when no key can
// ever come (the key script ran out); ReadKey then ends the run through the
// hook of SetNoMoreKeys.
using KeyWaitHook = std::function<bool()>;
void SetKeyWaitHook(KeyWaitHook hook);
using NoMoreKeysHook = std::function<void()>;
void SetNoMoreKeysHook(NoMoreKeysHook hook);

}  // namespace pc98
