// What an import (CSV or contacts) makes of a file: the program's CSV, or
// a refusal, and every message on the way.
#pragma once

#include <string>
#include <vector>

namespace host {

struct ImportResult {
  bool refused = false;
  std::string text;                   // the program's CSV, when not refused
  size_t entries = 0;
  std::vector<std::string> messages;  // "FILE:LINE[:COLUMN]: ..." without "kxcv: "

  // A reason that writes nothing, said last.
  void Refuse(std::string why) {
    messages.push_back(std::move(why));
    refused = true;
    text.clear();
  }
};

}  // namespace host
