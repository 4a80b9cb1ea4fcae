#include "host/postal/address_key.h"

#include "host/contacts/kana_width.h"
#include "pc98/text_cell.h"

namespace host {
namespace {

// The value of a kanji digit or unit, or -1.
int KanjiDigit(char32_t c) {
  switch (c) {
    case U'〇': return 0;
    case U'一': return 1;
    case U'二': return 2;
    case U'三': return 3;
    case U'四': return 4;
    case U'五': return 5;
    case U'六': return 6;
    case U'七': return 7;
    case U'八': return 8;
    case U'九': return 9;
    default: return -1;
  }
}

int KanjiUnit(char32_t c) {
  switch (c) {
    case U'十': return 10;
    case U'百': return 100;
    case U'千': return 1000;
    default: return 0;
  }
}

bool IsDash(char32_t c) {
  return c == '-' || (c >= 0x2010 && c <= 0x2015) || c == 0x2212 || c == 0x30FC || c == 0xFF70;
}

// A run of kanji numbers, read as either positional digits (一〇一) or
// units (二十九, 百二十).
struct KanjiNumber {
  long long total = 0, current = 0;
  bool open = false;

  void Digit(int d) {
    current = current * 10 + d;
    open = true;
  }
  void Unit(int u) {
    total += (current ? current : 1) * u;
    current = 0;
    open = true;
  }
  void Flush(std::string& out) {
    if (!open) return;
    out += std::to_string(total + current);
    total = current = 0;
    open = false;
  }
};

}  // namespace

std::string AddressKey(std::string_view address) {
  std::string wide = WidenKatakana(address);
  std::string out;
  KanjiNumber number;
  for (size_t i = 0; i < wide.size();) {
    char32_t c = pc98::NextUtf8(wide, i);
    if (c == ' ' || c == '\t' || c == 0x3000 || c == 0xA0 || c == 0xFFFD) continue;
    if (int d = KanjiDigit(c); d >= 0) {
      number.Digit(d);
      continue;
    }
    if (int u = KanjiUnit(c)) {
      number.Unit(u);
      continue;
    }
    number.Flush(out);
    if (c >= 0xFF01 && c <= 0xFF5E) c -= 0xFEE0;
    if (c >= 'a' && c <= 'z') c -= 'a' - 'A';
    if (IsDash(c)) {
      bool afterDigit = !out.empty() && out.back() >= '0' && out.back() <= '9';
      if (afterDigit) c = '-';
    }
    if (c == U'ヶ' || c == U'ヵ' || c == U'が' || c == U'ガ') c = U'ケ';
    if (c == U'の' || c == U'之') c = U'ノ';
    pc98::AppendUtf8(out, c);
  }
  number.Flush(out);
  return out;
}

}  // namespace host
