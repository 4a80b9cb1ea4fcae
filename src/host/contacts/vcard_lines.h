// The text of vCard content lines: escapes, structured values, folding at
// 75 octets and quoted-printable, as 2.1, 3.0 and 4.0 write them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace host {

// A text value with "\", ",", ";" and line breaks escaped.
std::string EscapeText(std::string_view text);

// A value split at its unescaped `separator`, each part unescaped ("\n" and
// "\N" a line feed; a backslash before anything else stays as written).
std::vector<std::string> SplitValue(std::string_view value, char separator);
std::string UnescapeText(std::string_view value);

// One content line ended by CR LF, folded so that no line passes 75 octets,
// never inside a UTF-8 character: each continuation begins with a space.
std::string FoldLine(std::string_view line);

// =XX decoded; an "=" not followed by two hex digits stays as written.
std::string DecodeQuotedPrintable(std::string_view text);

}  // namespace host
