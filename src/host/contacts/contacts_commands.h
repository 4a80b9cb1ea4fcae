// The contacts commands of the launcher: --export-vcard and --import-vcard.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/contacts/vcard_format.h"
#include "host/csv/csv_import.h"
#include "host/options.h"

namespace host {

struct VcardExport {
  std::string text;
  std::vector<std::string> messages;  // without "kxcv: "
};

// The program's CSV (see ProgramCsvRows for `columns`) as one card per entry.
VcardExport ExportVcardText(std::string_view programCsv, const std::string& name, size_t columns,
                            VcardVersion version);

// Cards to the program's CSV, every loss said as "FILE:LINE: ...".
ImportResult ImportVcardText(std::string_view bytes, const std::string& name, bool replace);

// SRC with its extension (if any) replaced by ".vcf".
std::string DefaultVcardName(const std::string& source);

// The exit status: 0 written, 1 refused or failed; messages on stderr.
int RunContactsCommand(const Options& options, const char* argv0);

}  // namespace host
