#include "host/contacts/vcard_parse.h"

#include <algorithm>
#include <optional>

#include "host/contacts/vcard_lines.h"
#include "host/records/program_field.h"
#include "pc98/charset.h"

namespace host {
namespace {

std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

struct PhysicalLine {
  std::string_view text;
  int number;
};

std::vector<PhysicalLine> SplitLines(std::string_view bytes) {
  std::vector<PhysicalLine> lines;
  int number = 0;
  while (!bytes.empty()) {
    size_t end = bytes.find_first_of("\r\n");
    std::string_view line = bytes.substr(0, end);
    ++number;
    if (end == std::string_view::npos) {
      bytes = {};
    } else {
      bytes.remove_prefix(end + (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n' ? 2 : 1));
    }
    lines.push_back({line, number});
  }
  return lines;
}

// Where a content line's name and parameters end: the first ':' outside
// double quotes.
size_t ValueStart(std::string_view line) {
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    else if (line[i] == ':' && !quoted) return i;
  }
  return std::string_view::npos;
}

bool IsQuotedPrintable(std::string_view head) {
  std::string upper = Upper(head);
  return upper.find("QUOTED-PRINTABLE") != std::string::npos;
}

void ParseHead(std::string_view head, VcardProperty& p) {
  std::vector<std::string_view> parts;
  bool quoted = false;
  size_t start = 0;
  for (size_t i = 0; i <= head.size(); ++i) {
    if (i < head.size() && head[i] == '"') quoted = !quoted;
    if (i == head.size() || (head[i] == ';' && !quoted)) {
      parts.push_back(head.substr(start, i - start));
      start = i + 1;
    }
  }
  std::string name = Upper(parts[0]);
  size_t dot = name.rfind('.');
  p.name = dot == std::string::npos ? name : name.substr(dot + 1);
  for (size_t i = 1; i < parts.size(); ++i) {
    std::string_view part = parts[i];
    size_t eq = part.find('=');
    std::string key, value;
    if (eq == std::string_view::npos) {
      value = std::string(part);
      std::string upper = Upper(value);
      key = upper == "QUOTED-PRINTABLE" || upper == "BASE64" || upper == "8BIT" || upper == "7BIT" ? "ENCODING"
                                                                                                   : "TYPE";
    } else {
      key = Upper(part.substr(0, eq));
      value = std::string(part.substr(eq + 1));
    }
    // TYPE=a,b is two types; a comma in quotes is the value's own.
    std::string one;
    bool inQuotes = false;
    for (size_t k = 0; k <= value.size(); ++k) {
      if (k == value.size() || (value[k] == ',' && !inQuotes)) {
        p.params.emplace_back(key, one);
        one.clear();
      } else if (value[k] == '"') {
        inQuotes = !inQuotes;
      } else {
        one += value[k];
      }
    }
  }
}

std::string Param(const VcardProperty& p, std::string_view key) {
  for (const auto& [k, v] : p.params)
    if (k == key) return Upper(v);
  return {};
}

// The value's bytes as UTF-8: Shift-JIS where its charset says so, or
// where it names none and the bytes are no UTF-8 (2.1 phones wrote their
// own code without a word).
void DecodeValue(std::string_view raw, VcardProperty& p) {
  std::string bytes = Param(p, "ENCODING") == "QUOTED-PRINTABLE" ? DecodeQuotedPrintable(raw) : std::string(raw);
  std::string charset = Param(p, "CHARSET");
  bool sjis = charset == "SHIFT_JIS" || charset == "SHIFT-JIS" || charset == "SJIS" || charset == "CP932" ||
              charset == "WINDOWS-31J" || charset == "MS_KANJI" || (charset.empty() && !IsUtf8(bytes));
  p.charset = sjis ? "Shift-JIS" : "UTF-8";
  std::string out;
  std::string_view rest = bytes;
  while (!rest.empty()) {
    unsigned char c = static_cast<unsigned char>(rest[0]);
    size_t n = 1;
    if (sjis) {
      n = ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) && rest.size() >= 2 ? 2 : 1;
      std::optional<std::string> utf8 = c < 0x80 ? std::string(1, static_cast<char>(c)) : pc98::SjisToUtf8(rest.substr(0, n));
      if (!utf8 || utf8->empty()) {
        out += "\xEF\xBF\xBD";
        ++p.badBytes;
        n = 1;
      } else {
        out += *utf8;
      }
    } else {
      n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
      if (n > rest.size() || !IsUtf8(rest.substr(0, n))) {
        out += "\xEF\xBF\xBD";
        ++p.badBytes;
        n = 1;
      } else {
        out += rest.substr(0, n);
      }
    }
    rest.remove_prefix(n);
  }
  p.value = std::move(out);
}

}  // namespace

bool VcardProperty::Has(std::string_view param, std::string_view want) const {
  std::string key = Upper(param), value = Upper(want);
  return std::any_of(params.begin(), params.end(),
                     [&](const auto& kv) { return kv.first == key && Upper(kv.second) == value; });
}

VcardFile ParseVcards(std::string_view bytes) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  std::vector<PhysicalLine> lines = SplitLines(bytes);
  VcardFile file;
  VcardCard* card = nullptr;
  for (size_t i = 0; i < lines.size();) {
    int number = lines[i].number;
    std::string line(lines[i].text);
    ++i;
    // Folded lines join, and so do a quoted-printable value's soft breaks.
    size_t colon = ValueStart(line);
    bool qp = colon != std::string::npos && IsQuotedPrintable(std::string_view(line).substr(0, colon));
    while (i < lines.size()) {
      std::string_view next = lines[i].text;
      if (!next.empty() && (next[0] == ' ' || next[0] == '\t')) {
        line += next.substr(1);
      } else if (qp && !line.empty() && line.back() == '=') {
        line.pop_back();
        line += next;
      } else {
        break;
      }
      ++i;
    }
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    colon = ValueStart(line);
    std::string upper = Upper(line);
    if (upper == "BEGIN:VCARD") {
      if (card && !card->ended) file.problems.push_back({card->line, "a card without END:VCARD"});
      file.cards.emplace_back();
      card = &file.cards.back();
      card->line = number;
      continue;
    }
    if (!card || card->ended) {
      file.problems.push_back({number, "a line outside BEGIN:VCARD and END:VCARD, passed over"});
      continue;
    }
    if (upper == "END:VCARD") {
      card->ended = true;
      continue;
    }
    if (colon == std::string::npos) {
      file.problems.push_back({number, "a line without ':', passed over"});
      continue;
    }
    VcardProperty p;
    p.line = number;
    ParseHead(std::string_view(line).substr(0, colon), p);
    DecodeValue(std::string_view(line).substr(colon + 1), p);
    card->properties.push_back(std::move(p));
  }
  if (card && !card->ended) file.problems.push_back({card->line, "a card without END:VCARD"});
  return file;
}

}  // namespace host
