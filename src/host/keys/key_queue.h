// Keys typed ahead of the program (a paste, a burst of events, a word
// from the input method), typed one at a time, each when the program asks
// for a key and none waits, so that nothing is lost to the 16-word key
// buffer and each key is read with its own SHIFT state.
#pragma once

#include <cstddef>
#include <deque>

#include "host/keys/typed_key.h"

namespace host {

class KeyQueue {
 public:
  // More keys than this typed ahead are dropped: a paste that long is cut.
  static constexpr size_t kMaxQueued = 4096;

  void Add(TypedKey key);
  bool empty() const { return queued_.empty(); }
  // Types the next key into the machine; false when none waits.
  bool TypeNext();

 private:
  std::deque<TypedKey> queued_;
};

}  // namespace host
