// Key scripts: parsed whole; a good script's texts and paths lie inside
// its text store, each text's characters can be typed, and an error is one
// line.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "host/keys/key_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view script(reinterpret_cast<const char*>(data), size);
  host::KeyScript out;
  std::string error = host::ParseKeyScript(script, out);
  if (!error.empty()) {
    if (error.find('\n') != std::string::npos) std::abort();
    return 0;
  }
  for (const host::ScriptStep& step : out.steps) {
    if (step.textAt > out.texts.size() || step.textSize > out.texts.size() - step.textAt) std::abort();
    if (step.kind != host::StepKind::Text) continue;
    std::string_view text = out.Text(step);
    for (size_t i = 0; i < text.size();) {
      size_t length = host::Utf8CharLength(text.substr(i));
      if (length == 0 || length > text.size() - i) std::abort();
      if (!host::TypeCharacter(text.substr(i, length))) std::abort();
      i += length;
    }
  }
  host::Printable(script);
  return 0;
}
