// The keyboard BIOS: INT 18h 00h and 05h over the key buffer in the BIOS
// work area (16 words at 0000:0502, head 0000:0524, tail 0000:0526, count
// 0000:0528; shift state 0000:053A), and port 41h (the last scan code).
#pragma once

#include <cstdint>
#include <functional>

namespace pc98 {

void ResetKeyboard();

// Puts a key word (scan code high, character low) into the buffer, as the
// keyboard interrupt does; false when the buffer is full. The STOP key
// (scan code 60h) goes into no buffer: it raises INT 06h.
bool PushKey(uint16_t key);
constexpr uint8_t kStopScan = 0x60;
constexpr uint8_t kStopInterrupt = 0x06;
// Whether a key waits in the buffer.
bool KeyWaiting();
// The shift state byte's SHIFT bit (0000:053A bit 0), as the keyboard sets it.
void SetShiftHeld(bool held);
// Port 41h: the scan code of the key pushed last.
uint8_t LastScanCode();
// A key pressed or released that puts no word into the buffer (a release,
// or a key the input front end takes for itself, such as XFER, which
// converts what is typed into kanji): port 41h shows it.
constexpr uint8_t kXferScan = 0x35;
void NoteKeyStroke(uint8_t scan);

// INT 18h 00h: the next key word, waiting for one.
uint16_t ReadKey();
// INT 18h 05h: the next key word and true, or false when none waits. The
// program polls it when it waits for an answer, so an empty buffer lets the
// host present the screen and offer a key first (the wait hook, briefly).
bool PollKey(uint16_t& key);
// The next key word without asking the host: for reads that only empty the
// buffer (the console's flush), which must not draw scripted keys in.
bool TakeKey(uint16_t& key);
// The next key word left in the buffer (DOS looking for CTRL+C).
bool PeekKey(uint16_t& key);

// Every poll of the keyboard, and of the DOS console over it, is one turn
// of the program's loop. The watch runs first in each (the floppy
// controllers raise a disk change's interrupt); a poll in whose turn it
// raised an interrupt answers "none", key waiting or not. On the machine
// the loop turns many times between an interrupt and the next key, so the
// program always has a turn to act on what the interrupt told it before
// it reads that key. WatchTurn runs the watch; true when it raised one.
using PollWatch = std::function<bool()>;
void SetPollWatch(PollWatch watch);
bool WatchTurn();

// An empty poll hands over to the host, which presents the screen and
// waits on its input for at most kHandOverMs. False when no key can ever
// come (after the no-more-keys hook has had its say).
constexpr int kHandOverMs = 20;
bool HandOver();

// Called while ReadKey or PollKey has nothing to return: the host presents
// the screen and waits on its input for a short while, pushing keys. It
// returns false when no key can ever come (the key script ran out); the
// caller then ends the run through the hook of SetNoMoreKeysHook.
using KeyWaitHook = std::function<bool()>;
void SetKeyWaitHook(KeyWaitHook hook);
using NoMoreKeysHook = std::function<void()>;
void SetNoMoreKeysHook(NoMoreKeysHook hook);

}  // namespace pc98
