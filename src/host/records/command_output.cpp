#include "host/records/command_output.h"

#include <cstdio>

#include "host/records/replace_file.h"

namespace host {

int FinishCommand(const std::string& readError, const std::vector<std::string>& messages, bool refused,
                  const std::string& destination, std::string_view bytes, const std::string& source) {
  for (const std::string& m : messages) std::fprintf(stderr, "kxcv: %s\n", m.c_str());
  if (refused) return 1;
  std::string error = readError.empty() ? ReplaceFile(destination, bytes, source) : readError;
  if (error.empty()) return 0;
  std::fprintf(stderr, "kxcv: %s\n", error.c_str());
  return 1;
}

}  // namespace host
