#include "msdos/fat_names.h"

namespace msdos {
namespace {

bool IsLeadByte(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// Characters a DOS file name may not hold.
bool Refused(uint8_t b) {
  if (b < 0x20) return true;
  for (char c : std::string_view("\"*+,/:;<=>?[\\]| ")) {
    if (b == static_cast<uint8_t>(c)) return true;
  }
  return false;
}

// Copies `part` into `out` (upper-cased, at most `room` bytes, never half
// a double-byte character); false when it holds a refused character.
bool Fill(std::string_view part, uint8_t* out, size_t room) {
  size_t at = 0;
  for (size_t i = 0; i < part.size(); ++i) {
    auto b = static_cast<uint8_t>(part[i]);
    if (IsLeadByte(b) && i + 1 < part.size()) {
      if (at + 2 <= room) {
        out[at++] = b;
        out[at++] = static_cast<uint8_t>(part[i + 1]);
      } else {
        at = room;
      }
      ++i;
      continue;
    }
    if (Refused(b)) return false;
    if (b >= 'a' && b <= 'z') b = static_cast<uint8_t>(b - 'a' + 'A');
    if (at < room) out[at++] = b;
  }
  return true;
}

}  // namespace

std::optional<ShortName> ToShortName(std::string_view component) {
  size_t dot = component.find('.');
  std::string_view base = component.substr(0, dot);
  std::string_view ext = dot == std::string_view::npos ? std::string_view() : component.substr(dot + 1);
  if (base.empty() || ext.find('.') != std::string_view::npos) return std::nullopt;
  ShortName name;
  name.fill(' ');
  if (!Fill(base, name.data(), 8) || !Fill(ext, name.data() + 8, 3)) return std::nullopt;
  if (name[0] == 0xE5) name[0] = 0x05;
  return name;
}

std::string FromShortName(const ShortName& name) {
  std::string text;
  for (int i = 0; i < 8 && name[i] != ' '; ++i) text += static_cast<char>(i == 0 && name[0] == 0x05 ? 0xE5 : name[i]);
  // A trailing space may be half of nothing only: names hold no spaces.
  if (name[8] != ' ') {
    text += '.';
    for (int i = 8; i < 11 && name[i] != ' '; ++i) text += static_cast<char>(name[i]);
  }
  return text;
}

uint8_t LongNameChecksum(const ShortName& name) {
  uint8_t sum = 0;
  for (uint8_t b : name) sum = static_cast<uint8_t>(((sum & 1) << 7) + (sum >> 1) + b);
  return sum;
}

}  // namespace msdos
