// --import-csv: a CSV file as spreadsheets, scripts and address books write
// it, made into the program's CSV form (Shift-JIS, every field quoted, no
// quote inside, CR LF), seven fields a line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/records/import_result.h"
#include "host/records/program_field.h"
#include "host/options.h"

namespace host {

// The program's edit sequence names seven columns; it never reads more.
constexpr size_t kProgramColumns = 7;

// `name`: the file as the messages name it.
ImportResult ImportCsvText(std::string_view bytes, const std::string& name, CsvEncoding encoding,
                           bool dropHeader, bool replace);

// Reads `source`, writes `destination` whole or not at all; 0 written, 1
// refused or failed. Every message goes to stderr.
int ImportCsvFile(const Options& options);

}  // namespace host
