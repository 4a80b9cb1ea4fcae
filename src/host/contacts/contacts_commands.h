// The contacts commands of the launcher: --export-vcard and --import-vcard.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/contacts/vcard_format.h"
#include "host/options.h"
#include "host/records/import_result.h"
#include "host/records/program_csv.h"

namespace host {

struct VcardExport {
  std::string text;
  std::vector<std::string> messages;  // without "kxcv: "
};

// The program's CSV (see ProgramCsvRows for `columns` and `otherLines`) as
// one card per entry.
VcardExport ExportVcardText(std::string_view programCsv, const std::string& name, size_t columns,
                            VcardVersion version, const ProgramLineReader& otherLines);

// Cards to the program's CSV, every loss said as "FILE:LINE: ...".
ImportResult ImportVcardText(std::string_view bytes, const std::string& name, bool replace);

// SRC with its extension (if any) replaced by ".vcf".
std::string DefaultVcardName(const std::string& source);

// The exit status: 0 written, 1 refused or failed; messages on stderr.
// `otherLines` reads the program's CSV lines that are not as it writes
// them (libcsv's reader, where the build has it).
int RunContactsCommand(const Options& options, const char* argv0, const ProgramLineReader& otherLines);

}  // namespace host
