#include "pc98/charset.h"

#include <algorithm>

#include "pc98/cp932_table.h"
#include "pc98/text_cell.h"

namespace pc98 {
namespace {

// The character at the start of `sjis`, its length in `length`; nothing when
// no code starts there.
std::optional<char16_t> DecodeSjis(std::string_view sjis, size_t& length) {
  auto lead = static_cast<unsigned char>(sjis[0]);
  if (kCp932SingleByte[lead] != kNoCharacter) {
    length = 1;
    return kCp932SingleByte[lead];
  }
  if (sjis.size() < 2 || lead < kCp932LeadFirst || lead > kCp932LeadLast) return std::nullopt;
  auto trail = static_cast<unsigned char>(sjis[1]);
  if (trail < kCp932TrailFirst || trail > kCp932TrailLast) return std::nullopt;
  char16_t c = kCp932DoubleByte[(lead - kCp932LeadFirst) * kCp932TrailCount + (trail - kCp932TrailFirst)];
  if (c == kNoCharacter) return std::nullopt;
  length = 2;
  return c;
}

}  // namespace

std::optional<char32_t> SjisCharacter(uint8_t lead, uint8_t trail) {
  char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
  size_t length = 0;
  std::optional<char16_t> c = DecodeSjis(std::string_view(bytes, 2), length);
  if (!c || length != 2) return std::nullopt;
  return *c;
}

namespace {

// Converts as much as it can; false at the first byte that starts no code,
// leaving `sjis` there and the converted part in `out`.
bool DecodeAll(std::string_view& sjis, std::string& out) {
  while (!sjis.empty()) {
    // A run of bytes that stand for themselves (ASCII) in one append.
    size_t same = 0;
    while (same < sjis.size() && static_cast<unsigned char>(sjis[same]) < 0x80 &&
           kCp932SingleByte[static_cast<unsigned char>(sjis[same])] == static_cast<unsigned char>(sjis[same]))
      ++same;
    out.append(sjis.substr(0, same));
    sjis.remove_prefix(same);
    if (sjis.empty()) break;
    size_t length = 0;
    std::optional<char16_t> c = DecodeSjis(sjis, length);
    if (!c) return false;
    AppendUtf8(out, *c);
    sjis.remove_prefix(length);
  }
  return true;
}

// The character at the start of well-formed UTF-8 (no overlong forms, no
// surrogates, at most 10FFFFh), its length in `length`.
std::optional<char32_t> DecodeUtf8(std::string_view utf8, size_t& length) {
  auto b = [&](size_t i) { return static_cast<unsigned char>(utf8[i]); };
  unsigned char c = b(0);
  if (c < 0x80) {
    length = 1;
    return c;
  }
  size_t n;
  char32_t cp, least;
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2, cp = c & 0x1F, least = 0x80;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3, cp = c & 0x0F, least = 0x800;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4, cp = c & 0x07, least = 0x10000;
  } else {
    return std::nullopt;
  }
  if (utf8.size() < n) return std::nullopt;
  for (size_t i = 1; i < n; ++i) {
    if ((b(i) & 0xC0) != 0x80) return std::nullopt;
    cp = (cp << 6) | (b(i) & 0x3F);
  }
  if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
  length = n;
  return cp;
}

}  // namespace

const std::vector<Cp932Encoding>& Cp932Encodings() {
  static const std::vector<Cp932Encoding> table = [] {
    std::vector<Cp932Encoding> derived;
    for (unsigned b = 0; b < 256; ++b)
      if (kCp932SingleByte[b] != kNoCharacter) derived.push_back({kCp932SingleByte[b], static_cast<uint16_t>(b)});
    constexpr size_t kCodes = (kCp932LeadLast - kCp932LeadFirst + 1) * kCp932TrailCount;
    for (size_t i = 0; i < kCodes; ++i)
      if (kCp932DoubleByte[i] != kNoCharacter)
        derived.push_back({kCp932DoubleByte[i], static_cast<uint16_t>(((kCp932LeadFirst + i / kCp932TrailCount) << 8) |
                                                                    (kCp932TrailFirst + i % kCp932TrailCount))});
    auto byCharacter = [](const Cp932Encoding& a, const Cp932Encoding& b) { return a.unicode < b.unicode; };
    auto same = [](const Cp932Encoding& a, const Cp932Encoding& b) { return a.unicode == b.unicode; };
    // Each character's first code.
    std::stable_sort(derived.begin(), derived.end(), byCharacter);
    derived.erase(std::unique(derived.begin(), derived.end(), same), derived.end());
    std::vector<Cp932Encoding> table;
    table.reserve(derived.size() + kCp932EncodingChangeCount);
    const Cp932Encoding* change = kCp932EncodingChanges;
    const Cp932Encoding* changesEnd = kCp932EncodingChanges + kCp932EncodingChangeCount;
    for (const Cp932Encoding& e : derived) {
      for (; change != changesEnd && change->unicode < e.unicode; ++change)
        if (change->code != kNotEncoded) table.push_back(*change);
      if (change != changesEnd && change->unicode == e.unicode) {
        if (change->code != kNotEncoded) table.push_back(*change);
        ++change;
      } else {
        table.push_back(e);
      }
    }
    for (; change != changesEnd; ++change)
      if (change->code != kNotEncoded) table.push_back(*change);
    return table;
  }();
  return table;
}

std::optional<std::string> SjisToUtf8(std::string_view sjis) {
  std::string out;
  if (!DecodeAll(sjis, out)) return std::nullopt;
  return out;
}

std::optional<std::string> Utf8ToSjis(std::string_view utf8) {
  std::string out;
  const std::vector<Cp932Encoding>& encodings = Cp932Encodings();
  const Cp932Encoding* begin = encodings.data();
  const Cp932Encoding* end = begin + encodings.size();
  while (!utf8.empty()) {
    size_t length = 0;
    std::optional<char32_t> c = DecodeUtf8(utf8, length);
    if (!c) return std::nullopt;
    const Cp932Encoding* e =
        std::lower_bound(begin, end, *c, [](const Cp932Encoding& x, char32_t u) { return x.unicode < u; });
    if (e == end || e->unicode != *c) return std::nullopt;
    if (e->code > 0xFF && e->code != kNoBytes) out += static_cast<char>(e->code >> 8);
    if (e->code != kNoBytes) out += static_cast<char>(e->code & 0xFF);
    utf8.remove_prefix(length);
  }
  return out;
}

std::string SjisToUtf8Lossy(std::string_view sjis) {
  std::string out;
  while (!DecodeAll(sjis, out)) {
    out += "\xEF\xBF\xBD";
    sjis.remove_prefix(1);
  }
  return out;
}

}  // namespace pc98
