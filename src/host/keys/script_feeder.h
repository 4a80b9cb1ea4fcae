// Types a key script the way a person types slowly: one key each time the
// program asks for a key and none waits, snapshots when the program next
// waits after everything before them has been read.
#pragma once

#include <functional>
#include <string>

#include "host/keys/key_script.h"

namespace host {

class Frontend;

class ScriptFeeder {
 public:
  // Writes a snapshot into a host file; an error text, empty when written.
  using Writer = std::function<std::string(SnapshotKind kind, const std::string& path)>;
  ScriptFeeder(KeyScript script, Writer writer) : script_(std::move(script)), writer_(std::move(writer)) {}

  enum class Result { Typed, Done, Failed };
  // The program waits for a key: takes the snapshots before the next key,
  // then types it (a text's next character: a key, or the input front
  // end's Shift-JIS bytes of a character all at once). Done when the script
  // has no key left, Failed when a snapshot could not be written (error()).
  Result Feed();

  bool done() const { return next_ >= script_.steps.size(); }
  const std::string& error() const { return error_; }

 private:
  KeyScript script_;
  Writer writer_;
  size_t next_ = 0;
  size_t textPos_ = 0;  // within the text of step next_
  std::string error_;
};

// A frontend's turn for the script: true when it typed a key, false when
// the script has none left. A snapshot that cannot be written ends the run
// (exit 2, its error on stderr) after `frontend` left its device as found.
bool TypeScriptKey(ScriptFeeder& feeder, Frontend& frontend);

}  // namespace host
