#include "host/keys/script_feeder.h"

#include <cstdio>
#include <cstdlib>

#include "host/file_failures.h"
#include "host/frontend.h"
#include "pc98/keyboard_bios.h"

namespace host {

ScriptFeeder::Result ScriptFeeder::Feed() {
  while (next_ < script_.steps.size()) {
    const ScriptStep& step = script_.steps[next_];
    if (step.kind == StepKind::Snapshot) {
      ++next_;
      error_ = writer_ ? writer_(step.snapshot, std::string(script_.Text(step))) : "snapshots are not built in";
      if (!error_.empty()) return Result::Failed;
      continue;
    }
    if (step.kind == StepKind::Key) {
      ++next_;
      pc98::SetShiftHeld(step.shift);
      pc98::PushKey(step.word);
      return Result::Typed;
    }
    std::string_view text = script_.Text(step).substr(textPos_);
    size_t length = Utf8CharLength(text);
    textPos_ += length;
    if (textPos_ >= step.textSize) {
      ++next_;
      textPos_ = 0;
    }
    std::optional<TypedKey> key = TypeCharacter(text.substr(0, length));
    if (!key) continue;  // checked when parsed
    TypeKey(*key);
    return Result::Typed;
  }
  return Result::Done;
}

bool TypeScriptKey(ScriptFeeder& feeder, Frontend& frontend) {
  if (feeder.done()) return false;
  switch (feeder.Feed()) {
    case ScriptFeeder::Result::Typed:
      return true;
    case ScriptFeeder::Result::Done:
      return false;
    case ScriptFeeder::Result::Failed:
      break;
  }
  frontend.Close();
  ReportFileFailures();
  std::fprintf(stderr, "kxcv: %s\n", feeder.error().c_str());
  std::exit(2);
}

}  // namespace host
