#include "host/postal/post_field.h"

#include "host/postal/address_key.h"

namespace host {

PostField ReadPostField(std::string_view post) {
  // The key has no blanks, ASCII digits and "-" for a dash after a digit.
  std::string key = AddressKey(post);
  constexpr std::string_view mark = "〒";
  if (key.substr(0, mark.size()) == mark) key.erase(0, mark.size());
  PostField field;
  if (key.empty()) return field;
  size_t dash = key.find('-');
  std::string digits = key;
  if (dash != std::string::npos) {
    if (dash != 3 || key.find('-', dash + 1) != std::string::npos) dash = 0;
    else digits.erase(3, 1);
  }
  bool allDigits = dash != 0 && !digits.empty();
  for (char c : digits)
    if (c < '0' || c > '9') allDigits = false;
  field.kind = PostKind::Other;
  if (!allDigits) return field;
  if (digits.size() == 7) field.kind = PostKind::Seven;
  if (digits.size() == 3 || digits.size() == 5) field.kind = PostKind::Old;
  if (field.kind != PostKind::Other) field.digits = digits;
  return field;
}

}  // namespace host
