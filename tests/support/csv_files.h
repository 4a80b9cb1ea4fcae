// Helpers of the CSV command tests: the program's CSV taken apart, text
// between Shift-JIS and UTF-8, Python's csv module as a reference client.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "support/address_files.h"

// The fields of each line of the program's CSV ("a","b" CR LF; no quote
// inside a field). A line not in that form gives an entry holding only
// "<not the program's form: LINE>", so that a comparison shows it.
std::vector<Entry> ProgramCsvEntries(const std::string& csv);

// Exact conversions; text that does not convert gives "<no conversion>",
// which no expected value holds.
std::string SjisToUtf8Text(std::string_view sjis);
std::string Utf8ToSjisText(std::string_view utf8);
std::vector<Entry> EntriesToUtf8(const std::vector<Entry>& sjis);

// Runs `python` (python3 on the PATH unless named) on `script` (UTF-8) in
// `dir`, with `args` after it; its exit status (127: no such python).
// stdout and stderr are kept in `out`.
int RunPython(const std::string& dir, const std::string& script, std::string& out,
              const std::vector<std::string>& args = {}, const std::string& python = "python3");

// Rows as tab-separated UTF-8 lines, the form the Python scripts read and
// write (no field of the tests holds a tab or a line break).
std::string TabRows(const std::vector<Entry>& rows);
std::vector<Entry> FromTabRows(const std::string& text);
