// One entry of the program's address book as contacts see it: its seven
// fields in UTF-8, in the order of the program's CSV.
#pragma once

#include <array>
#include <string>

namespace host {

enum EntryField { kRead, kName, kPost, kTel1, kTel2, kAddr, kNote, kEntryFields };

using ContactEntry = std::array<std::string, kEntryFields>;

}  // namespace host
