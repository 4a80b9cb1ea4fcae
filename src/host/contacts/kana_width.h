// Readings between the program's half-width katakana and the full-width
// kana phones sort and show.
#pragma once

#include <string>
#include <string_view>

namespace host {

// UTF-8 with every half-width katakana made full-width, a voiced or
// semi-voiced mark joined to the kana before it where the two make one.
std::string WidenKatakana(std::string_view utf8);

// UTF-8 with every hiragana and full-width katakana that has a half-width
// form written in it (a voiced kana as two); the rest as it is.
std::string NarrowKana(std::string_view utf8);

}  // namespace host
