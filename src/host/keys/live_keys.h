// Keys a frontend receives as key-script tokens while the program runs (the
// web page's keyboard): queued in arrival order and typed one each time the
// program asks for a key, as the keys of a terminal are.
#pragma once

#include <deque>
#include <string_view>

#include "host/keys/script_feeder.h"

namespace host {

class LiveKeys {
 public:
  // Queues the keys of `tokens` (key-script tokens, no snapshots). 0, or -1
  // for a malformed token or a snapshot, when nothing is queued.
  int Add(std::string_view tokens);
  // Types the next queued key into the keyboard; false when none waits.
  bool TypeNext();
  bool empty() const { return pending_.empty(); }

 private:
  std::deque<ScriptFeeder> pending_;  // one per Add, front first
};

}  // namespace host
