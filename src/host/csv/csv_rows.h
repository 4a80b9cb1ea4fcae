// RFC 4180 CSV read into rows of fields (libcsv), each field with the line
// of the file it begins on, for reports a user can find in an editor.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/records/csv_field.h"

namespace host {


struct CsvRows {
  std::vector<CsvRow> rows;
  int openQuoteLine = 0;  // a quoted field that never closes begins here (0: none)
};

// Quoted or bare fields, "" inside quotes, LF, CR LF or CR line ends, a last
// line without one. Empty lines hold no row. `blanksAroundFields`: spaces and
// tabs around a field are not part of it, as the program's own reader has it;
// otherwise every byte between the commas counts, as RFC 4180 has it.
CsvRows ReadCsvRows(std::string_view bytes, bool blanksAroundFields);

// A line of the program's CSV that is not as the program writes it, read
// as the program's reader allows it: blanks around fields, empty fields
// without quotes.
CsvRow ReadProgramReaderLine(std::string_view line);

// One field as RFC 4180 writes it: always quoted, a quote doubled.
std::string QuotedCsvField(std::string_view text);

}  // namespace host
