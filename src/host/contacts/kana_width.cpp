#include "host/contacts/kana_width.h"

#include <cstdint>

#include "pc98/text_cell.h"

namespace host {
namespace {

// U+FF61 to U+FF9F as full-width characters; the two marks as the spacing
// marks, for a mark after a kana that takes none.
constexpr char16_t kWide[] = {
    0x3002, 0x300C, 0x300D, 0x3001, 0x30FB, 0x30F2, 0x30A1, 0x30A3, 0x30A5, 0x30A7,
    0x30A9, 0x30E3, 0x30E5, 0x30E7, 0x30C3, 0x30FC, 0x30A2, 0x30A4, 0x30A6, 0x30A8,
    0x30AA, 0x30AB, 0x30AD, 0x30AF, 0x30B1, 0x30B3, 0x30B5, 0x30B7, 0x30B9, 0x30BB,
    0x30BD, 0x30BF, 0x30C1, 0x30C4, 0x30C6, 0x30C8, 0x30CA, 0x30CB, 0x30CC, 0x30CD,
    0x30CE, 0x30CF, 0x30D2, 0x30D5, 0x30D8, 0x30DB, 0x30DE, 0x30DF, 0x30E0, 0x30E1,
    0x30E2, 0x30E4, 0x30E6, 0x30E8, 0x30E9, 0x30EA, 0x30EB, 0x30EC, 0x30ED, 0x30EF,
    0x30F3, 0x309B, 0x309C,
};
constexpr char32_t kHalfFirst = 0xFF61, kHalfLast = 0xFF9F;
constexpr char32_t kVoicedMark = 0xFF9E, kSemiVoicedMark = 0xFF9F;

// The katakana a mark makes of `kana`, or 0: the voiced mark after KA to
// TO, HA to HO and U, the semi-voiced after HA to HO.
char32_t Joined(char32_t kana, char32_t mark) {
  bool kaToTo = kana >= 0x30AB && kana <= 0x30C8 && kana != 0x30C3;
  bool haToHo = kana >= 0x30CF && kana <= 0x30DB && (kana - 0x30CF) % 3 == 0;
  if (mark == kVoicedMark) {
    if (kana == 0x30A6) return 0x30F4;
    // Below TSU each unvoiced kana is followed by its voiced one; from TSU
    // on, the small TSU shifts them by one, so that TE and TO are even.
    if (kaToTo && ((kana < 0x30C3) == (kana % 2 == 1))) return kana + 1;
    if (haToHo) return kana + 1;
  } else if (haToHo) {
    return kana + 2;
  }
  return 0;
}

}  // namespace

std::string WidenKatakana(std::string_view utf8) {
  std::string out;
  char32_t last = 0;  // the last full-width kana written, which a mark may join
  size_t lastAt = 0;
  for (size_t i = 0; i < utf8.size();) {
    char32_t c = pc98::NextUtf8(utf8, i);
    if (c < kHalfFirst || c > kHalfLast) {
      pc98::AppendUtf8(out, c);
      last = 0;
      continue;
    }
    if ((c == kVoicedMark || c == kSemiVoicedMark) && last) {
      if (char32_t joined = Joined(last, c)) {
        out.resize(lastAt);
        pc98::AppendUtf8(out, joined);
        last = 0;
        continue;
      }
    }
    lastAt = out.size();
    last = kWide[c - kHalfFirst];
    pc98::AppendUtf8(out, last);
  }
  return out;
}

std::string NarrowKana(std::string_view utf8) {
  // The half-width form of each full-width character of the table, and of
  // the voiced and semi-voiced kana as base and mark.
  auto half = [](char32_t c, std::string& out) {
    if (c >= 0x3041 && c <= 0x3096) c += 0x60;  // hiragana as katakana
    for (char32_t h = kHalfFirst; h <= kHalfLast; ++h) {
      if (kWide[h - kHalfFirst] == c && h != kVoicedMark && h != kSemiVoicedMark) {
        pc98::AppendUtf8(out, h);
        return true;
      }
    }
    for (char32_t h = 0xFF66; h <= 0xFF9D; ++h) {
      char32_t base = kWide[h - kHalfFirst];
      for (char32_t mark : {kVoicedMark, kSemiVoicedMark}) {
        if (Joined(base, mark) == c) {
          pc98::AppendUtf8(out, h);
          pc98::AppendUtf8(out, mark);
          return true;
        }
      }
    }
    if (c == 0x309B || c == 0x309C) {
      pc98::AppendUtf8(out, c == 0x309B ? kVoicedMark : kSemiVoicedMark);
      return true;
    }
    return false;
  };
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    size_t start = i;
    char32_t c = pc98::NextUtf8(utf8, i);
    if (c < 0x3000 || !half(c, out)) out.append(utf8.substr(start, i - start));
  }
  return out;
}

}  // namespace host
