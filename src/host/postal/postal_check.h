// The postal code of one entry checked against its address: kept, filled
// in, or left as it is with the reason.
#pragma once

#include <string>
#include <string_view>

#include "host/postal/address_match.h"

namespace host {

enum class PostalVerdict { Kept, Changed, Doubtful };

struct PostalCheck {
  PostalVerdict verdict = PostalVerdict::Kept;
  std::string post;     // Changed: the new field, "150-0002"
  std::string message;  // Changed and Doubtful: what to tell, after "entry N: "
};

// `post` and `address` in UTF-8:
// - a seven-digit code that fits the address is kept as written;
// - an old three- or five-digit code, or none, becomes the seven digits of
//   the one code the address names, where that code begins with the old
//   code's first three digits;
// - anything else is left as it is and doubted, with the candidates.
PostalCheck CheckPostalCode(const PostalIndex& index, std::string_view post, std::string_view address);

}  // namespace host
