// The program's view of its environment block and of its own path.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The value of the first string whose start equals `name` (a prefix match,
// case counts), after the run of '=', spaces and tabs that follows it.
std::optional<std::string> GetEnvValue(std::string_view name);

// The running program's full path, stored after the environment strings.
std::string GetProgramPath();
