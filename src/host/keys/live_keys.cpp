#include "host/keys/live_keys.h"

namespace host {

int LiveKeys::Add(std::string_view tokens) {
  KeyScript script;
  if (!ParseKeyScript(tokens, script).empty()) return -1;
  for (const ScriptStep& step : script.steps)
    if (step.kind == StepKind::Snapshot) return -1;
  if (script.steps.empty()) return 0;
  pending_.emplace_back(std::move(script), nullptr);
  return 0;
}

bool LiveKeys::TypeNext() {
  while (!pending_.empty()) {
    // Without snapshots a feeder either types or is done.
    if (pending_.front().Feed() == ScriptFeeder::Result::Typed) {
      if (pending_.front().done()) pending_.pop_front();
      return true;
    }
    pending_.pop_front();
  }
  return false;
}

}  // namespace host
