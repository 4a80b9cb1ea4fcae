// The web page's display: the compositor's image handed to the page when it
// changes, the page's keys (kxcv_keys) typed as live keys. Waits yield to
// the browser (ASYNCIFY).
#pragma once

#include <memory>

#include "host/frontend.h"
#include "host/keys/live_keys.h"

namespace host {

// The keys the page has typed and the program has not read yet; they
// outlive a frontend, so keys typed before the program asks are kept.
LiveKeys& PageKeys();

std::unique_ptr<Frontend> MakeWebFrontend(KeyScript script, SnapshotWriter snapshots, Pixels pixels,
                                          std::string& error);

}  // namespace host
