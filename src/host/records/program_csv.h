// The program's CSV as the export commands read it: a KXmadd.K3 as it is,
// or an address data file through the program's own conversion, taken
// apart into fields with the line each stands on.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <functional>

#include "host/records/csv_field.h"

namespace host {

// An address data file begins with an entry's separator line (";---") or
// the end line; the program's CSV begins with a quoted field.
bool LooksLikeAddressData(std::string_view bytes);

// The program's CSV of `source` in `csv`; `columns` is 7 when the program
// wrote it from address data (every line has all seven), else 0. An error
// text, empty when read.
std::string ReadProgramCsv(const std::string& source, const char* argv0, std::string& csv, size_t& columns);

// Reads a line that is not as the program writes it; empty where the
// build has no such reader (the page's, without libcsv), and such a line
// is then split at its quoted commas all the same.
using ProgramLineReader = std::function<CsvRow(std::string_view line)>;

// The program's CSV a line at a time, as DOS text (a byte 1Ah ends it).
// `columns`: the number of fields every line has, when the program wrote
// them (0: not known).
std::vector<CsvRow> ProgramCsvRows(std::string_view text, size_t columns, const ProgramLineReader& otherLines);

// A field's Shift-JIS as UTF-8, one character at a time: each byte that is
// no Shift-JIS character becomes U+FFFD and counts in `bad`.
std::string ProgramFieldToUtf8(std::string_view sjis, int& bad);

// The report of such bytes, without "kxcv: ".
std::string NoSjisBytesMessage(const std::string& name, int line, size_t column, int bad);

}  // namespace host
