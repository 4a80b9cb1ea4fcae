#include "host/postal/post_field.h"

#include <algorithm>

#include "host/postal/address_key.h"

namespace host {

PostField ReadPostField(std::string_view post) {
  // The key has no blanks, ASCII digits and "-" for a dash after a digit.
  std::string key = AddressKey(post);
  constexpr std::string_view mark = "〒";
  if (key.substr(0, mark.size()) == mark) key.erase(0, mark.size());
  PostField field;
  if (key.empty()) return field;
  // At most one dash, after the third digit.
  size_t dash = key.find('-');
  bool oneDash = dash == std::string::npos || (dash == 3 && key.find('-', dash + 1) == std::string::npos);
  std::string digits = key;
  if (dash == 3) digits.erase(3, 1);
  field.kind = PostKind::Other;
  if (!oneDash || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return field;
  if (digits.size() == 7) field.kind = PostKind::Seven;
  if (digits.size() == 3 || digits.size() == 5) field.kind = PostKind::Old;
  if (field.kind != PostKind::Other) field.digits = digits;
  return field;
}

}  // namespace host
