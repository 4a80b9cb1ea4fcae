// The buzzer: the key click and the short beep of the drive line. A sound
// blocks the program while it plays; the buzzer is off after every one.
#pragma once

#include <cstdint>

constexpr int kKeyClick = 0;  // the one kind PlaySound is asked for
constexpr uint32_t kBeepUnits = 40960;
constexpr uint32_t kShortBeepUnits = 5376;

// Kind 0: Beep when KeyClick is set, else nothing.
void PlaySound(int kind);
// Port 37h: 06h sounds the buzzer.
void BuzzerOn();
// Waits `units` delay units, then 07h to port 37h.
void BuzzerOffAfter(uint32_t units);
void Beep();
void ShortBeep();
