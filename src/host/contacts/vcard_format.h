// An entry written as one vCard, 3.0 or 4.0: the name as FN and N, the
// reading where phones look for it, postal code and address as ADR (and a
// label), the two telephones, the note, and a UID that stays the same from
// one export to the next.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "host/contacts/contact_entry.h"

namespace host {

enum class VcardVersion { V3, V4 };

// Family and given name: split at the first space, half- or full-width;
// without one, all of it is the family name.
std::pair<std::string, std::string> SplitName(std::string_view name);

// "urn:uuid:..." from the entry's name and reading and `occurrence`, the
// number of entries before it with the same two: a changed telephone or
// address keeps the contact it updates.
std::string EntryUid(const ContactEntry& entry, int occurrence);

// BEGIN:VCARD to END:VCARD, CR LF, folded; empty fields left out.
std::string FormatCard(const ContactEntry& entry, VcardVersion version, std::string_view uid);

}  // namespace host
