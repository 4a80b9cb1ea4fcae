// The CSV commands of the launcher: --import-csv or --export-csv.
#pragma once

#include "host/options.h"

namespace host {

// The exit status: 0 written, 1 refused or failed.
int RunCsvCommand(const Options& options, const char* argv0);

}  // namespace host
