// One field of a spreadsheet's CSV made into a field of the program's CSV:
// Shift-JIS bytes, no double quote, no line break, at most 48 bytes. What
// does not fit is changed and said, never dropped unsaid.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace host {

enum class SourceEncoding { Utf8, Cp932 };

constexpr size_t kProgramFieldBytes = 48;  // what the program keeps of a field
constexpr const char kGetaMark[] = "\x81\xAC";  // 〓, for a character without a Shift-JIS form

enum class FieldIssueKind {
  NoSjisForm,  // refuses the file unless replaced by 〓
  Replaced,    // a character without a Shift-JIS form, written as 〓
  BadBytes,    // not text in the source's encoding: refuses the file
  Quote,       // a double quote, written as '
  LineBreak,   // written as a space
  Control,     // another control character, written as a space
  Cut,         // longer than 48 bytes in Shift-JIS
};

struct FieldIssue {
  FieldIssueKind kind;
  std::string detail;  // UTF-8: the character, the bytes in hex, or what the cut dropped
  size_t sjisBytes = 0;  // Cut: the field's length before the cut
};

struct ProgramField {
  std::string sjis;
  std::vector<FieldIssue> issues;
};

// `replace`: a character without a Shift-JIS form becomes 〓 instead of
// refusing. The cut falls after the last whole character that fits.
ProgramField MakeProgramField(std::string_view text, SourceEncoding encoding, bool replace);

// A source that is valid UTF-8 and not plain ASCII is UTF-8 (a byte-order
// mark alone counts); anything else is CP932.
bool IsUtf8(std::string_view bytes);
bool IsPlainAscii(std::string_view bytes);

// One line of the program's CSV: every field quoted, CR LF.
std::string ProgramCsvLine(const std::vector<std::string>& sjisFields);

// Why an import with `count` such characters writes nothing, without
// "kxcv: FILE: ".
std::string NoSjisFormRefusal(int count);

// The message for an issue, without the "kxcv: FILE:LINE:COLUMN: " in front.
std::string DescribeIssue(const FieldIssue& issue);

}  // namespace host
