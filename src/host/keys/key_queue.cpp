#include "host/keys/key_queue.h"

namespace host {

void KeyQueue::Add(TypedKey key) {
  if (queued_.size() < kMaxQueued) queued_.push_back(std::move(key));
}

bool KeyQueue::TypeNext() {
  if (queued_.empty()) return false;
  TypeKey(queued_.front());
  queued_.pop_front();
  return true;
}

}  // namespace host
