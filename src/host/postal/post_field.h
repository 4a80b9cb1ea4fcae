// What an entry's Post field holds: a seven-digit code, an old three- or
// five-digit one (before February 1998), nothing, or something else.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace host {

enum class PostKind { Empty, Old, Seven, Other };

struct PostField {
  PostKind kind = PostKind::Empty;
  std::string digits;  // Old and Seven: the digits alone
};

// UTF-8 `post`: blanks around, a leading 〒, full-width digits and any
// dash between the groups are allowed ("〒１５０－０００２", "150 0002").
PostField ReadPostField(std::string_view post);

}  // namespace host
