// vCard files as phones, mail clients and contacts services write them
// (2.1, 3.0, 4.0) taken apart into cards of properties, each value decoded
// to UTF-8: folded lines joined, quoted-printable with its soft line breaks
// undone, a 2.1 CHARSET (Shift-JIS or UTF-8) honoured.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace host {

struct VcardProperty {
  std::string name;  // upper case, without its group ("item1.TEL" is TEL)
  // Parameter names upper case; a 2.1 bare value (HOME, QUOTED-PRINTABLE)
  // has the name TYPE or ENCODING; values without their quotes.
  std::vector<std::pair<std::string, std::string>> params;
  std::string value;  // UTF-8, escapes still in place
  int line = 0;       // the line it begins on
  int badBytes = 0;   // bytes that were no character of its charset (U+FFFD now)
  std::string charset;  // the charset those bytes were read in

  bool Has(std::string_view param, std::string_view value) const;  // case-insensitive
};

struct VcardCard {
  std::vector<VcardProperty> properties;
  int line = 0;        // its BEGIN:VCARD
  bool ended = false;  // an END:VCARD closed it
};

struct VcardProblem {
  int line;
  std::string text;
};

struct VcardFile {
  std::vector<VcardCard> cards;
  std::vector<VcardProblem> problems;  // lines outside any card
};

// A UTF-8 byte-order mark is passed over. A card that the file ends
// without END:VCARD, or that a BEGIN:VCARD interrupts, is kept unended.
VcardFile ParseVcards(std::string_view bytes);

}  // namespace host
