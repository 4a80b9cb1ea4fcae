// The end of an import or export command, the same for CSV and contacts:
// what it has to say on stderr, then its file written through the safe
// replace.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace host {

// Each message as a "kxcv: " line; then `readError` if there is one, else
// (unless `refused`) `bytes` into `destination`. 0 written, 1 not.
int FinishCommand(const std::string& readError, const std::vector<std::string>& messages, bool refused,
                  const std::string& destination, std::string_view bytes, const std::string& source);

}  // namespace host
