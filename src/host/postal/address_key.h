// An address as the postal code lookup compares it: the same key for the
// ways one place is written in an address book and in Japan Post's table.
#pragma once

#include <string>
#include <string_view>

namespace host {

// UTF-8 `address` as its key, also UTF-8:
// - no blanks (spaces, ideographic spaces, tabs) and no U+FFFD (what is
//   left of a character a 48-byte field cut in two);
// - full-width letters and digits as ASCII, small letters as capitals;
//   half-width katakana as full-width;
// - kanji numbers as decimal digits (二十九 as 29, 一〇一 as 101);
// - the spellings of one sound as one: ヶ ヵ が ガ as ケ, の 之 as ノ;
// - a dash or long-vowel mark after a digit as "-".
std::string AddressKey(std::string_view address);

}  // namespace host
