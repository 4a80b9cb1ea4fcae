// A card read from a phone or a mail client made into an entry of the
// program's seven fields; whatever has no place there is said, with the
// line it stands on.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "host/contacts/contact_entry.h"
#include "host/contacts/vcard_parse.h"

namespace host {

struct CardEntry {
  ContactEntry entry;                    // UTF-8; the reading in half-width katakana
  std::array<int, kEntryFields> lines{};  // the line each field came from (0: none)
  std::vector<VcardProblem> losses;      // what the entry does not hold
};

CardEntry EntryFromCard(const VcardCard& card);

}  // namespace host
