#include "host/records/program_field.h"

#include <cstdio>

#include "pc98/charset.h"

namespace host {
namespace {

// Length of the UTF-8 sequence at `s`, 0 when it is not one (overlong forms,
// surrogates and values past U+10FFFF included).
size_t Utf8Length(std::string_view s) {
  auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  auto trail = [&](size_t i) { return i < s.size() && (b(i) & 0xC0) == 0x80; };
  unsigned c = b(0);
  if (c < 0x80) return 1;
  if (c >= 0xC2 && c <= 0xDF) return trail(1) ? 2 : 0;
  if (c >= 0xE0 && c <= 0xEF) {
    if (!trail(1) || !trail(2)) return 0;
    if (c == 0xE0 && b(1) < 0xA0) return 0;
    if (c == 0xED && b(1) >= 0xA0) return 0;
    return 3;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    if (!trail(1) || !trail(2) || !trail(3)) return 0;
    if (c == 0xF0 && b(1) < 0x90) return 0;
    if (c == 0xF4 && b(1) >= 0x90) return 0;
    return 4;
  }
  return 0;
}

bool IsSjisLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

std::string Hex(std::string_view bytes) {
  std::string out;
  char buffer[8];
  for (unsigned char c : bytes) {
    std::snprintf(buffer, sizeof buffer, "%s%02X", out.empty() ? "" : " ", c);
    out += buffer;
  }
  return out;
}

std::string CodePoint(std::string_view utf8) {
  unsigned c = static_cast<unsigned char>(utf8[0]);
  size_t n = utf8.size();
  unsigned value = n == 1 ? c : n == 2 ? c & 0x1F : n == 3 ? c & 0x0F : c & 0x07;
  for (size_t i = 1; i < n; ++i) value = (value << 6) | (static_cast<unsigned char>(utf8[i]) & 0x3F);
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "U+%04X", value);
  return buffer;
}

}  // namespace

bool IsUtf8(std::string_view bytes) {
  while (!bytes.empty()) {
    size_t n = Utf8Length(bytes);
    if (n == 0) return false;
    bytes.remove_prefix(n);
  }
  return true;
}

bool IsPlainAscii(std::string_view bytes) {
  for (unsigned char c : bytes)
    if (c >= 0x80) return false;
  return true;
}

ProgramField MakeProgramField(std::string_view text, SourceEncoding encoding, bool replace) {
  ProgramField f;
  std::vector<size_t> ends;  // where each written character ends, for the cut
  std::string dropped;       // UTF-8 of the characters past the cut
  std::string whole;         // every character, for the length before the cut
  // True when the character is kept, false when the cut drops it.
  auto put = [&](std::string_view sjis, std::string_view utf8) {
    whole += sjis;
    if (f.sjis.size() + sjis.size() <= kProgramFieldBytes && dropped.empty()) {
      f.sjis += sjis;
      return true;
    }
    dropped += utf8;
    return false;
  };
  // A change is told only for what is written; the cut tells the rest.
  auto changed = [&](bool kept, FieldIssueKind kind, std::string detail) {
    if (kept) f.issues.push_back({kind, std::move(detail), 0});
  };
  while (!text.empty()) {
    unsigned char c = static_cast<unsigned char>(text[0]);
    if (c < 0x80) {
      text.remove_prefix(1);
      if (c == '"') {
        changed(put("'", "'"), FieldIssueKind::Quote, "\"");
      } else if (c == '\r' || c == '\n') {
        if (c == '\r' && !text.empty() && text[0] == '\n') text.remove_prefix(1);
        changed(put(" ", " "), FieldIssueKind::LineBreak, "");
      } else if (c < 0x20 && c != '\t') {
        // 1Ah would end the file for the program; the others mean nothing in an address.
        changed(put(" ", " "), FieldIssueKind::Control, Hex(std::string_view(text.data() - 1, 1)));
      } else {
        char one = static_cast<char>(c);
        put(std::string_view(&one, 1), std::string_view(&one, 1));
      }
      continue;
    }
    if (encoding == SourceEncoding::Utf8) {
      size_t n = Utf8Length(text);
      if (n == 0) {
        f.issues.push_back({FieldIssueKind::BadBytes, Hex(text.substr(0, 1)), 0});
        text.remove_prefix(1);
        continue;
      }
      std::string_view ch = text.substr(0, n);
      text.remove_prefix(n);
      std::optional<std::string> sjis = pc98::Utf8ToSjis(ch);
      if (sjis && !sjis->empty()) {
        put(*sjis, ch);
      } else if (replace) {
        changed(put(kGetaMark, "\xE3\x80\x93"), FieldIssueKind::Replaced,
                std::string(ch) + " (" + CodePoint(ch) + ")");
      } else {
        f.issues.push_back({FieldIssueKind::NoSjisForm, std::string(ch) + " (" + CodePoint(ch) + ")", 0});
      }
    } else {
      size_t n = IsSjisLead(c) ? 2 : 1;
      std::string_view ch = text.substr(0, n);
      std::optional<std::string> utf8 =
          ch.size() == n ? pc98::SjisToUtf8(ch) : std::optional<std::string>();
      if (!utf8 || utf8->empty()) {
        f.issues.push_back({FieldIssueKind::BadBytes, Hex(ch), 0});
      } else {
        put(ch, *utf8);
      }
      text.remove_prefix(ch.size());
    }
  }
  if (!dropped.empty()) f.issues.push_back({FieldIssueKind::Cut, dropped, whole.size()});
  return f;
}

std::string ProgramCsvLine(const std::vector<std::string>& sjisFields) {
  std::string line;
  for (size_t i = 0; i < sjisFields.size(); ++i) line += (i ? ",\"" : "\"") + sjisFields[i] + "\"";
  return line + "\r\n";
}

std::string NoSjisFormRefusal(int count) {
  return std::to_string(count) + (count == 1 ? " character has" : " characters have") +
         " no Shift-JIS form; nothing written (--csv-replace writes \xE3\x80\x93 instead)";
}

std::string DescribeIssue(const FieldIssue& issue) {
  switch (issue.kind) {
    case FieldIssueKind::NoSjisForm:
      return issue.detail + " has no Shift-JIS form";
    case FieldIssueKind::Replaced:
      return issue.detail + " has no Shift-JIS form, written as \xE3\x80\x93";
    case FieldIssueKind::BadBytes:
      return (issue.detail.find(' ') == std::string::npos ? "byte " + issue.detail + " is"
                                                           : "bytes " + issue.detail + " are") +
             " no character of the file's encoding";
    case FieldIssueKind::Quote:
      return "a double quote, which the program's CSV cannot hold, written as '";
    case FieldIssueKind::LineBreak:
      return "a line break, which the program's CSV cannot hold, written as a space";
    case FieldIssueKind::Control:
      return "control character " + issue.detail + " written as a space";
    case FieldIssueKind::Cut:
      return std::to_string(issue.sjisBytes) + " bytes in Shift-JIS, cut to the " +
             std::to_string(kProgramFieldBytes) + " the program keeps; dropped: \"" + issue.detail +
             "\"";
  }
  return {};
}

}  // namespace host
