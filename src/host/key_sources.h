// The key script of a run: every --keys and --keys-file, in order.
#pragma once

#include <string>
#include <vector>

#include "host/key_script.h"
#include "host/options.h"

namespace host {

// The steps of all sources in order; an error text, empty when all are
// readable and well formed.
std::string LoadKeyScript(const std::vector<KeySource>& sources, std::vector<ScriptStep>& steps);

}  // namespace host
