// The start-up state as "Name=value" lines (UTF-8), for tests and scripts.
#pragma once

#include <string>

namespace host {

std::string DumpStartupState();

}  // namespace host
