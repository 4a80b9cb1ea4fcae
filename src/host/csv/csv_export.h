// --export-csv: the program's CSV, or an address data file through the
// program's own conversion, written as UTF-8 RFC 4180 CSV for spreadsheets
// and address books.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/options.h"

namespace host {

// The header row --csv-header writes: the program's field names.
extern const char kExportHeader[];

struct ExportResult {
  std::string text;
  std::vector<std::string> messages;  // without "kxcv: "
};

// Every field quoted, CR LF, rows padded to the widest; bytes that are no
// Shift-JIS character become U+FFFD and are reported. `columns`: how many
// fields the program wrote on every line (0: not known), which settles a
// line whose fields hold quotes beside commas.
ExportResult ExportCsvText(std::string_view programCsv, const std::string& name, bool header, bool bom,
                           size_t columns = 0);

// SRC with its extension (if any) replaced by ".utf8.csv".
std::string DefaultExportName(const std::string& source);

// 0 written, 1 failed; messages on stderr.
int ExportCsvFile(const Options& options, const char* argv0);

}  // namespace host
