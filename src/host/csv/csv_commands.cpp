#include "host/csv/csv_commands.h"

#include "host/csv/csv_export.h"
#include "host/csv/csv_import.h"

namespace host {

int RunCsvCommand(const Options& options, const char* argv0) {
  if (!options.importCsv.empty()) return ImportCsvFile(options);
  return ExportCsvFile(options, argv0);
}

}  // namespace host
