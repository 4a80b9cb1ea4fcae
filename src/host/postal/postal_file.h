// The postal codes of a whole file filled in and checked: the program's CSV
// or an address data file, given back in the same form, every other byte
// as it was.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/postal/address_match.h"
#include "host/records/program_csv.h"

namespace host {

struct PostalRun {
  std::string bytes;  // the file with its codes filled in
  std::vector<std::string> messages;  // "FILE: entry N: ...", without "kxcv: "
  int entries = 0, changed = 0, kept = 0, doubtful = 0;
  std::string error;  // not entries that can be read: nothing to write
};

// `otherLines` reads a line of the program's CSV that is not as the program
// writes it (see ProgramCsvRows); such a line, when its code changes, is
// written again as the program writes its lines.
PostalRun FillPostalCodes(std::string_view bytes, const std::string& name, const PostalIndex& index,
                          const ProgramLineReader& otherLines);

// "FILE: N entries: C changed, K kept, D doubtful".
std::string PostalSummary(const PostalRun& run, const std::string& name);

}  // namespace host
