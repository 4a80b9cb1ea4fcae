// The key script of a run: every --keys and --keys-file, in order.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "host/keys/key_script.h"
#include "host/options.h"

namespace host {

// A key file is a regular file of at most this size: a script is typed
// by hand or written by a test, never this long.
constexpr size_t kMaxKeyFileBytes = 16 * 1024 * 1024;

// The steps of all sources in order; an error text (one line), empty when
// all are readable and well formed.
std::string LoadKeyScript(const std::vector<KeySource>& sources, KeyScript& script);

}  // namespace host
