// --postal-codes: the seven-digit codes of a file filled in and checked
// from its addresses, every change and doubt on stderr.
#pragma once

#include <string>

#include "host/options.h"
#include "host/records/program_csv.h"

namespace host {

// The exit status: 0 written (or nothing to write, or --dry-run), 1 the
// table, the file or the writing failed. `otherLines` as for
// FillPostalCodes.
int RunPostalCommand(const Options& options, const ProgramLineReader& otherLines);

}  // namespace host
