#include "pc98/font.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "pc98/byte_charset.h"
#include "pc98/charset.h"
#include "pc98/text_cell.h"

namespace pc98 {
namespace {

// One Unifont glyph: 16 rows, 8 or 16 pixels wide.
struct Glyph {
  bool wide = false;
  Pattern16 rows{};  // wide: two bytes a row; narrow: one byte a row, first 16 bytes
};

struct Font {
  std::string path = kDefaultFontFile;
  bool loaded = false;
  bool ok = false;
  std::string error;
  // By code, ascending, one glyph a code: a sorted array is half the
  // memory of a hash map of 57 000 glyphs and quicker to fill.
  std::vector<std::pair<char32_t, Glyph>> glyphs;
};

Font& TheFont() {
  static Font font;
  return font;
}

// The value of each byte as a hex digit, -1 for any other byte.
constexpr std::array<int8_t, 256> kHexDigits = [] {
  std::array<int8_t, 256> digits{};
  for (int c = 0; c < 256; ++c)
    digits[c] = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
  return digits;
}();

int HexDigit(char c) { return kHexDigits[static_cast<unsigned char>(c)]; }

// The code of a line "XXXX:HEX...".
bool ParseCode(std::string_view line, char32_t& code) {
  size_t colon = line.find(':');
  if (colon == std::string_view::npos || colon == 0 || colon > 6) return false;
  code = 0;
  for (size_t i = 0; i < colon; ++i) {
    int d = HexDigit(line[i]);
    if (d < 0) return false;
    code = code * 16 + static_cast<char32_t>(d);
  }
  return true;
}

// The glyph of a line whose code parsed: 32 hex digits after the colon
// (8 wide) or 64 (16 wide).
bool ParseGlyph(std::string_view line, Glyph& glyph) {
  std::string_view hex = line.substr(line.find(':') + 1);
  while (!hex.empty() && (hex.back() == '\r' || hex.back() == ' ')) hex.remove_suffix(1);
  if (hex.size() != 32 && hex.size() != 64) return false;
  glyph.wide = hex.size() == 64;
  for (size_t i = 0; i < hex.size() / 2; ++i) {
    int hi = HexDigit(hex[2 * i]), lo = HexDigit(hex[2 * i + 1]);
    if (hi < 0 || lo < 0) return false;
    glyph.rows[i] = static_cast<uint8_t>(hi * 16 + lo);
  }
  return true;
}

// The glyphs of a packed file after its magic; a glyph cut short ends them.
void ReadPacked(const std::string& data, Font& font) {
  font.glyphs.reserve(data.size() / 20);  // 20 bytes make the smallest glyph
  size_t at = 0;
  auto byte = [&](size_t i) { return static_cast<uint8_t>(data[i]); };
  while (data.size() - at >= 4) {
    char32_t code = byte(at) | (char32_t{byte(at + 1)} << 8) | (char32_t{byte(at + 2)} << 16);
    Glyph glyph;
    glyph.wide = byte(at + 3) == 16;
    size_t size = glyph.wide ? 32 : 16;
    at += 4;
    if (data.size() - at < size) break;
    std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(at), size, glyph.rows.begin());
    at += size;
    font.glyphs.emplace_back(code, glyph);
  }
}

// The first code point of UTF-8 text, if any.
std::optional<char32_t> FirstCodePoint(const std::string& utf8) {
  if (utf8.empty()) return std::nullopt;
  auto b = [&](size_t i) { return static_cast<unsigned char>(utf8[i]); };
  unsigned char c = b(0);
  if (c < 0x80) return c;
  size_t n = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
  if (utf8.size() <= n) return std::nullopt;
  char32_t cp = c & (0x3F >> n);
  for (size_t i = 1; i <= n; ++i) cp = (cp << 6) | (b(i) & 0x3F);
  return cp;
}

// The code points whose glyphs the character generator serves.
std::set<char32_t> ServedCodePoints() {
  std::set<char32_t> served;
  for (int b = 0; b < 256; ++b) served.insert(ByteCodePoint(static_cast<uint8_t>(b)));
  for (int j1 = 0x21; j1 <= 0x7E; ++j1) {
    if (j1 >= 0x29 && j1 <= 0x2B) continue;  // half-width: single-byte glyphs
    for (int j2 = 0x21; j2 <= 0x7E; ++j2) {
      std::optional<char32_t> code = FirstCodePoint(JisText(static_cast<uint8_t>(j1), static_cast<uint8_t>(j2)));
      if (code) served.insert(*code);
    }
  }
  return served;
}

// Loaded on first use: the .hex file has some 57 000 glyphs, of which the
// character generator serves some 7 000; one pass over the file keeps
// those and decodes no others.
const Font& LoadedFont() {
  Font& font = TheFont();
  if (font.loaded) return font;
  font.loaded = true;
  std::ifstream in(font.path, std::ios::binary);
  if (!in) {
    font.error = "cannot read the font file " + font.path + ": " + std::strerror(errno) +
                 " (it comes with the Debian package unifont)";
    return font;
  }
  char32_t code;
  Glyph glyph;
  char magic[sizeof kPackedFontMagic] = {};
  in.read(magic, sizeof magic);
  if (in.gcount() == sizeof magic && std::equal(magic, magic + sizeof magic, kPackedFontMagic)) {
    ReadPacked(std::string(std::istreambuf_iterator<char>(in), {}), font);
  } else {
    in.clear();
    in.seekg(0);
    std::set<char32_t> served = ServedCodePoints();
    std::vector<bool> wanted(*served.rbegin() + 1);
    for (char32_t c : served) wanted[c] = true;
    font.glyphs.reserve(served.size());
    auto take = [&](std::string_view line) {
      if (ParseCode(line, code) && code < wanted.size() && wanted[code] && ParseGlyph(line, glyph))
        font.glyphs.emplace_back(code, glyph);
    };
    // Read in blocks, the lines parsed where they lie; a line cut by a
    // block's end is put together first.
    std::vector<char> block(64 * 1024);
    std::string cut;
    while (in.read(block.data(), static_cast<std::streamsize>(block.size())) || in.gcount() > 0) {
      std::string_view data(block.data(), static_cast<size_t>(in.gcount()));
      size_t start = 0;
      for (size_t end; (end = data.find('\n', start)) != std::string_view::npos; start = end + 1) {
        if (cut.empty()) {
          take(data.substr(start, end - start));
        } else {
          take(cut.append(data.substr(start, end - start)));
          cut.clear();
        }
      }
      cut.append(data.substr(start));
    }
    if (!cut.empty()) take(cut);
  }
  // The file is in code order; should it not be, the order is made, and of
  // several glyphs for one code the last one counts.
  auto byCode = [](const auto& a, const auto& b) { return a.first < b.first; };
  if (!std::is_sorted(font.glyphs.begin(), font.glyphs.end(), byCode))
    std::stable_sort(font.glyphs.begin(), font.glyphs.end(), byCode);
  auto last = std::unique(font.glyphs.rbegin(), font.glyphs.rend(),
                          [](const auto& a, const auto& b) { return a.first == b.first; });
  font.glyphs.erase(font.glyphs.begin(), last.base());
  if (font.glyphs.empty()) {
    font.error = "the font file " + font.path + " holds no glyphs";
    return font;
  }
  font.ok = true;
  return font;
}

const Glyph* FindGlyph(char32_t code) {
  const Font& font = LoadedFont();
  auto it = std::lower_bound(font.glyphs.begin(), font.glyphs.end(), code,
                             [](const auto& entry, char32_t c) { return entry.first < c; });
  return it == font.glyphs.end() || it->first != code ? nullptr : &it->second;
}

// An 8-pixel row from a 16-pixel one: each pair of pixels becomes one,
// set when either is. Squeezing keeps the whole symbol visible, where its
// left half alone would cut it in two.
uint8_t Squeeze(uint8_t left, uint8_t right) {
  unsigned row = (unsigned{left} << 8) | right, out = 0;
  for (int i = 0; i < 8; ++i)
    if (row & (0xC000u >> (2 * i))) out |= 0x80u >> i;
  return static_cast<uint8_t>(out);
}

// A 16-pixel row from an 8-pixel one: each pixel doubled, so that line
// pieces still meet their neighbours and a full-width form looks wide.
void Stretch(uint8_t row, uint8_t& left, uint8_t& right) {
  unsigned out = 0;
  for (int i = 0; i < 8; ++i)
    if (row & (0x80u >> i)) out |= 0xC000u >> (2 * i);
  left = static_cast<uint8_t>(out >> 8);
  right = static_cast<uint8_t>(out);
}

Pattern8 NarrowPattern(char32_t code) {
  Pattern8 p{};
  const Glyph* g = FindGlyph(code);
  if (!g) return p;
  for (int r = 0; r < 16; ++r) p[r] = g->wide ? Squeeze(g->rows[2 * r], g->rows[2 * r + 1]) : g->rows[r];
  return p;
}

}  // namespace

std::string PackedFont() {
  const Font& font = LoadedFont();
  if (!font.ok) return {};
  std::string out(kPackedFontMagic, sizeof kPackedFontMagic);
  for (char32_t code : ServedCodePoints()) {
    const Glyph* found = FindGlyph(code);
    if (!found) continue;
    const Glyph& g = *found;
    out += static_cast<char>(code & 0xFF);
    out += static_cast<char>((code >> 8) & 0xFF);
    out += static_cast<char>((code >> 16) & 0xFF);
    out += static_cast<char>(g.wide ? 16 : 8);
    out.append(reinterpret_cast<const char*>(g.rows.data()), g.wide ? 32 : 16);
  }
  return out;
}

void SetFontFile(const std::string& path) {
  Font& font = TheFont();
  font = Font{};
  font.path = path;
}

bool LoadFont(std::string& error) {
  const Font& font = LoadedFont();
  error = font.error;
  return font.ok;
}

Pattern8 BytePattern(uint8_t code) { return NarrowPattern(ByteCodePoint(code)); }

Pattern16 JisPattern(uint8_t j1, uint8_t j2) {
  Pattern16 p{};
  if (j1 < 0x21 || j1 > 0x7E || j2 < 0x21 || j2 > 0x7E) return p;
  if (j1 >= 0x29 && j1 <= 0x2B) {
    Pattern8 half = BytePattern(HalfWidthJisByte(j1, j2));
    for (int r = 0; r < 16; ++r) p[2 * r] = half[r];
    return p;
  }
  std::optional<char32_t> code = FirstCodePoint(JisText(j1, j2));
  const Glyph* g = code ? FindGlyph(*code) : nullptr;
  if (!g) return p;
  for (int r = 0; r < 16; ++r) {
    if (g->wide) {
      p[2 * r] = g->rows[2 * r];
      p[2 * r + 1] = g->rows[2 * r + 1];
    } else {
      Stretch(g->rows[r], p[2 * r], p[2 * r + 1]);
    }
  }
  return p;
}

}  // namespace pc98
