/*
 * Gathers bytes in pending_ until the decoder takes them as whole keys, which wait in queued_ to
 * be typed one per call; the escape timeout counts from lastByte_.
 */
#include "host/terminal/terminal_input.h"

#include <algorithm>
#include <vector>

namespace host {

void TerminalInput::Add(std::string_view bytes, Clock::time_point now) {
  // An empty read must not move lastByte_, or it would put off the timeout of a lone ESC.
  if (bytes.empty()) return;
  pending_.append(bytes);
  lastByte_ = now;
}

int TerminalInput::WaitMs(Clock::time_point now, int longest) const {
  if (!queued_.empty()) return 0;
  if (pending_.empty()) return longest;
  auto since = std::chrono::duration_cast<std::chrono::milliseconds>(now - lastByte_).count();
  return std::clamp(kEscapeTimeoutMs - static_cast<int>(since), 0, longest);
}

bool TerminalInput::TypeNext(Clock::time_point now, const std::function<void()>& bell) {
  bool timedOut = !pending_.empty() && now - lastByte_ >= std::chrono::milliseconds(kEscapeTimeoutMs);
  std::vector<TypedKey> keys;
  pending_.erase(0, DecodeTerminalKeys(pending_, timedOut, modes_, keys));
  for (TypedKey& key : keys) {
    if (key.bell) {
      if (bell) bell();
    } else {
      queued_.Add(std::move(key));
    }
  }
  return queued_.TypeNext();
}

}  // namespace host
