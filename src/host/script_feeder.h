// Types a key script the way a person types slowly: one key each time the
// program asks for a key and none waits, snapshots when the program next
// waits after everything before them has been read.
#pragma once

#include <string>
#include <vector>

#include "host/key_script.h"

namespace host {

class ScriptFeeder {
 public:
  explicit ScriptFeeder(std::vector<ScriptStep> steps) : steps_(std::move(steps)) {}

  enum class Result { Typed, Done, Failed };
  // The program waits for a key: takes the snapshots before the next key,
  // then types it. Done when the script has no key left, Failed when a
  // snapshot could not be written (error()).
  Result Feed();

  bool done() const { return next_ >= steps_.size(); }
  const std::string& error() const { return error_; }

 private:
  std::vector<ScriptStep> steps_;
  size_t next_ = 0;
  std::string error_;
};

}  // namespace host
