// Base64 (RFC 4648, with padding): how the terminals' image protocols
// carry binary data inside escape sequences.
#pragma once

#include <string>
#include <string_view>

namespace host {

std::string Base64(std::string_view bytes);

}  // namespace host
