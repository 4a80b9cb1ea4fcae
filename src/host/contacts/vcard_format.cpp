#include "host/contacts/vcard_format.h"

#include <cstdint>
#include <cstdio>

#include "host/contacts/kana_width.h"
#include "host/contacts/vcard_lines.h"

namespace host {
namespace {

constexpr std::string_view kIdeographicSpace = "\xE3\x80\x80";
constexpr std::string_view kPostalMark = "\xE3\x80\x92";  // 〒

uint64_t Fnv1a(std::string_view bytes, uint64_t hash) {
  for (unsigned char c : bytes) hash = (hash ^ c) * 0x100000001B3ull;
  return hash;
}

// The postal code as written, without a leading 〒 and the blank after it.
std::string_view PostalCode(std::string_view post) {
  if (post.substr(0, kPostalMark.size()) == kPostalMark) post.remove_prefix(kPostalMark.size());
  while (!post.empty() && post[0] == ' ') post.remove_prefix(1);
  if (post.substr(0, kIdeographicSpace.size()) == kIdeographicSpace) post.remove_prefix(kIdeographicSpace.size());
  return post;
}

// A 4.0 parameter value in quotes: it cannot hold a quote, and the
// program's fields hold none.
std::string Quoted(std::string_view value) { return "\"" + std::string(value) + "\""; }

}  // namespace

std::pair<std::string, std::string> SplitName(std::string_view name) {
  size_t half = name.find(' ');
  size_t full = name.find(kIdeographicSpace);
  size_t at = std::min(half, full);
  if (at == std::string_view::npos) return {std::string(name), ""};
  size_t width = at == half ? 1 : kIdeographicSpace.size();
  return {std::string(name.substr(0, at)), std::string(name.substr(at + width))};
}

std::string EntryUid(const ContactEntry& entry, int occurrence) {
  std::string key = entry[kName] + '\n' + entry[kRead] + '\n' + std::to_string(occurrence);
  uint64_t high = Fnv1a(key, 0xCBF29CE484222325ull);
  uint64_t low = Fnv1a(key, high ^ 0x6B786376ull);
  // A version 8 UUID: our own hash, with the variant bits of RFC 9562.
  high = (high & ~0xF000ull) | 0x8000ull;
  low = (low & ~(3ull << 62)) | (2ull << 62);
  char text[48];
  std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(high >> 32),
                static_cast<unsigned>((high >> 16) & 0xFFFF), static_cast<unsigned>(high & 0xFFFF),
                static_cast<unsigned>(low >> 48), static_cast<unsigned long long>(low & 0xFFFFFFFFFFFFull));
  return std::string("urn:uuid:") + text;
}

std::string FormatCard(const ContactEntry& e, VcardVersion version, std::string_view uid) {
  bool v4 = version == VcardVersion::V4;
  std::string out = FoldLine("BEGIN:VCARD");
  out += FoldLine(v4 ? "VERSION:4.0" : "VERSION:3.0");
  auto [family, given] = SplitName(e[kName]);
  std::string reading = WidenKatakana(e[kRead]);
  auto [readFamily, readGiven] = SplitName(reading);
  out += FoldLine("FN:" + EscapeText(e[kName]));
  std::string n = "N";
  if (v4 && !reading.empty()) {
    // SORT-AS: one value per component, family and given.
    std::string sortAs = readFamily;
    for (char& c : sortAs)
      if (c == ',') c = ' ';
    if (!readGiven.empty()) sortAs += "," + readGiven;
    n += ";SORT-AS=" + Quoted(sortAs);
  }
  out += FoldLine(n + ":" + EscapeText(family) + ";" + EscapeText(given) + ";;;");
  if (!reading.empty()) {
    out += FoldLine("X-PHONETIC-LAST-NAME:" + EscapeText(readFamily));
    if (!readGiven.empty()) out += FoldLine("X-PHONETIC-FIRST-NAME:" + EscapeText(readGiven));
    if (!v4) out += FoldLine("SORT-STRING:" + EscapeText(reading));
  }
  std::string_view post = PostalCode(e[kPost]);
  if (!post.empty() || !e[kAddr].empty()) {
    std::string adr = v4 ? "ADR;TYPE=home" : "ADR;TYPE=HOME";
    if (v4 && !e[kAddr].empty()) adr += ";LABEL=" + Quoted(e[kAddr]);
    out += FoldLine(adr + ":;;" + EscapeText(e[kAddr]) + ";;;" + EscapeText(post) + ";");
    if (!v4 && !e[kAddr].empty()) out += FoldLine("LABEL;TYPE=HOME:" + EscapeText(e[kAddr]));
  }
  for (EntryField tel : {kTel1, kTel2})
    if (!e[tel].empty()) out += FoldLine((v4 ? "TEL;TYPE=voice:" : "TEL;TYPE=VOICE:") + EscapeText(e[tel]));
  if (!e[kNote].empty()) out += FoldLine("NOTE:" + EscapeText(e[kNote]));
  out += FoldLine("UID:" + std::string(uid));
  out += FoldLine("END:VCARD");
  return out;
}

}  // namespace host
