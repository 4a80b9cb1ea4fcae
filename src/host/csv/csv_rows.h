// RFC 4180 CSV read into rows of fields (libcsv), each field with the line
// of the file it begins on, for reports a user can find in an editor.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace host {

struct CsvField {
  std::string text;  // the field's bytes, quotes and "" undone
  int line = 0;      // 1 for the file's first line
};
using CsvRow = std::vector<CsvField>;

struct CsvRows {
  std::vector<CsvRow> rows;
  int openQuoteLine = 0;  // a quoted field that never closes begins here (0: none)
};

// Quoted or bare fields, "" inside quotes, LF, CR LF or CR line ends, a last
// line without one. Empty lines hold no row. `blanksAroundFields`: spaces and
// tabs around a field are not part of it, as the program's own reader has it;
// otherwise every byte between the commas counts, as RFC 4180 has it.
CsvRows ReadCsvRows(std::string_view bytes, bool blanksAroundFields);

// One field as RFC 4180 writes it: always quoted, a quote doubled.
std::string QuotedCsvField(std::string_view text);

}  // namespace host
