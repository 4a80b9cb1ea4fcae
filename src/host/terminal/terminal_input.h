// The terminal's keys on their way to the machine: bytes in as they are
// read, decoded when complete (an ESC alone after kEscapeTimeoutMs), and
// typed one key at a time, each when the program asks for a key and none
// waits, so that a paste loses nothing to the 16-word key buffer and each
// key is read with its own SHIFT state.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "host/keys/key_queue.h"
#include "host/terminal/terminal_keys.h"

namespace host {

class TerminalInput {
 public:
  using Clock = std::chrono::steady_clock;
  explicit TerminalInput(KeyDecoderModes modes = {}) : modes_(modes) {}

  // Bytes read from the terminal at `now`.
  void Add(std::string_view bytes, Clock::time_point now);
  // How long to wait for the terminal at `now`: `longest`, less while bytes
  // wait for the rest of a sequence, 0 while keys wait to be typed.
  int WaitMs(Clock::time_point now, int longest) const;
  // Decodes what is complete at `now` (ringing `bell` for a character that
  // cannot be typed) and types the next key: into the key buffer, or the
  // console's front-end text. False when there was none.
  bool TypeNext(Clock::time_point now, const std::function<void()>& bell);

 private:
  KeyDecoderModes modes_;
  std::string pending_;  // bytes that may begin a longer sequence
  Clock::time_point lastByte_{};
  KeyQueue queued_;
};

}  // namespace host
