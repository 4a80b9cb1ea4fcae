// The snapshots of key scripts: the text screen, its attributes, the
// composite image.
#pragma once

#include <string>

#include "host/picture/compositor.h"
#include "host/keys/key_script.h"

namespace host {

// 25 lines of 80 cells as UTF-8, each ended by a line feed; the right half
// of a double-byte character adds nothing.
std::string TextSnapshot();
// 25 lines of 80 two-digit upper-case hex attribute bytes, separated by
// single spaces, each line ended by a line feed.
std::string AttrsSnapshot();
// The image as an 8-bit RGB PNG; an error text, empty when written.
std::string WritePng(const Image& image, const std::string& path);

// Takes the snapshot `kind` into the host file `path`; an error text,
// empty when written.
std::string WriteSnapshot(SnapshotKind kind, const std::string& path);

}  // namespace host
