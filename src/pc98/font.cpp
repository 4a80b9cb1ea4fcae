#include "pc98/font.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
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
  bool ok = false;
  std::string error;
  // By code, ascending, one glyph a code: a sorted array is half the
  // memory of a hash map of 57 000 glyphs and quicker to fill.
  std::vector<std::pair<char32_t, Glyph>> glyphs;
};

// Never destroyed, nor is its lock: the glyphs may still be being read on
// another thread when kxcv ends by std::exit (a key script run out, a
// snapshot that cannot be written), and the destructors run at exit would
// free what that thread reads. The process's end takes both.
Font& TheFont() {
  static Font* font = new Font;
  return *font;
}

// The font is read on first use, by whichever thread asks first (the
// terminal prepares its lookups on one of its own), under the lock; once
// `loaded` is set it is looked at without it.
std::mutex& LoadLock() {
  static auto* lock = new std::mutex;
  return *lock;
}
std::atomic<bool> loaded{false};

// The value of each byte as a hex digit, -1 for any other byte.
constexpr std::array<int8_t, 256> kHexDigits = [] {
  std::array<int8_t, 256> digits{};
  for (int c = 0; c < 256; ++c)
    digits[c] = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
  return digits;
}();

int HexDigit(char c) { return kHexDigits[static_cast<unsigned char>(c)]; }

// The code of a line "XXXX:HEX..." (one to six digits), and where its
// colon is.
bool ParseCode(std::string_view line, char32_t& code, size_t& colon) {
  code = 0;
  for (colon = 0; colon < line.size() && colon <= 6; ++colon) {
    if (line[colon] == ':') return colon > 0;
    int d = HexDigit(line[colon]);
    if (d < 0) return false;
    code = code * 16 + static_cast<char32_t>(d);
  }
  return false;
}

// The glyph of a line after its colon: 32 hex digits (8 wide) or 64 (16
// wide).
bool ParseGlyph(std::string_view hex, Glyph& glyph) {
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
  char32_t code = 0;
  auto byte = [&](size_t i) { return static_cast<uint8_t>(data[i]); };
  while (data.size() - at >= 4) {
    code += byte(at) | (char32_t{byte(at + 1)} << 8) | (char32_t{byte(at + 2)} << 16);
    Glyph glyph;
    glyph.wide = byte(at + 3) == 16;
    size_t size = glyph.wide ? 32 : 16;
    at += 4;
    if (data.size() - at < size) break;
    if (glyph.wide) {
      for (size_t r = 0; r < 16; ++r) {
        glyph.rows[2 * r] = byte(at + r);
        glyph.rows[2 * r + 1] = byte(at + 16 + r);
      }
    } else {
      std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(at), size, glyph.rows.begin());
    }
    at += size;
    font.glyphs.emplace_back(code, glyph);
  }
}

// The character of the JIS code (j1, j2), if CP932 has one.
std::optional<char32_t> JisCharacter(uint8_t j1, uint8_t j2) {
  uint8_t s1, s2;
  JisToSjis(j1, j2, s1, s2);
  return SjisCharacter(s1, s2);
}

// The code points whose glyphs the character generator serves.
// Ascending, each once.
std::vector<char32_t> ServedCodePoints() {
  std::vector<char32_t> served;
  for (int b = 0; b < 256; ++b) served.push_back(ByteCodePoint(static_cast<uint8_t>(b)));
  for (int j1 = 0x21; j1 <= 0x7E; ++j1) {
    if (j1 >= 0x29 && j1 <= 0x2B) continue;  // half-width: single-byte glyphs
    for (int j2 = 0x21; j2 <= 0x7E; ++j2)
      if (std::optional<char32_t> code = JisCharacter(static_cast<uint8_t>(j1), static_cast<uint8_t>(j2)))
        served.push_back(*code);
  }
  std::sort(served.begin(), served.end());
  served.erase(std::unique(served.begin(), served.end()), served.end());
  return served;
}

// Whether the file's first glyph reads whole: the packed form's, or the
// .hex form's first line.
bool FirstGlyphReads(std::istream& in) {
  char magic[sizeof kPackedFontMagic] = {};
  in.read(magic, sizeof magic);
  if (in.gcount() == sizeof magic && std::equal(magic, magic + sizeof magic, kPackedFontMagic)) {
    char head[4];
    if (!in.read(head, sizeof head)) return false;
    std::string rows(head[3] == 16 ? 32 : 16, '\0');
    return static_cast<bool>(in.read(rows.data(), static_cast<std::streamsize>(rows.size())));
  }
  in.clear();
  in.seekg(0);
  std::string line;
  if (!std::getline(in, line)) return false;
  char32_t code;
  size_t colon;
  Glyph glyph;
  return ParseCode(line, code, colon) && ParseGlyph(std::string_view(line).substr(colon + 1), glyph);
}

// The .hex file has some 57 000 glyphs, of which the character generator
// serves some 7 000; one pass over the file keeps those and decodes no
// others.
void ReadFontFile(Font& font) {
  std::ifstream in(font.path, std::ios::binary);
  if (!in) {
    font.error = "cannot read the font file " + font.path + ": " + std::strerror(errno) +
                 " (it comes with the Debian package unifont)";
    return;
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
    std::vector<char32_t> served = ServedCodePoints();
    std::vector<bool> wanted(served.back() + 1);
    for (char32_t c : served) wanted[c] = true;
    font.glyphs.reserve(served.size());
    auto take = [&](std::string_view line) {
      size_t colon;
      if (ParseCode(line, code, colon) && code < wanted.size() && wanted[code] &&
          ParseGlyph(line.substr(colon + 1), glyph))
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
    return;
  }
  font.ok = true;
}

// Read on first use.
const Font& LoadedFont() {
  Font& font = TheFont();
  if (loaded.load(std::memory_order_acquire)) return font;
  std::lock_guard<std::mutex> lock(LoadLock());
  if (!loaded.load(std::memory_order_relaxed)) {
    ReadFontFile(font);
    loaded.store(true, std::memory_order_release);
  }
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
  char32_t last = 0;
  for (char32_t code : ServedCodePoints()) {
    const Glyph* found = FindGlyph(code);
    if (!found) continue;
    const Glyph& g = *found;
    char32_t step = code - last;
    last = code;
    out += static_cast<char>(step & 0xFF);
    out += static_cast<char>((step >> 8) & 0xFF);
    out += static_cast<char>((step >> 16) & 0xFF);
    out += static_cast<char>(g.wide ? 16 : 8);
    if (g.wide) {
      for (int half = 0; half < 2; ++half)
        for (int r = 0; r < 16; ++r) out += static_cast<char>(g.rows[2 * r + half]);
    } else {
      out.append(reinterpret_cast<const char*>(g.rows.data()), 16);
    }
  }
  return out;
}

void SetFontFile(const std::string& path) {
  std::lock_guard<std::mutex> lock(LoadLock());
  Font& font = TheFont();
  font = Font{};
  font.path = path;
  loaded.store(false, std::memory_order_release);
}

void ReadFont() { LoadedFont(); }

bool LoadFont(std::string& error) {
  {
    std::lock_guard<std::mutex> lock(LoadLock());
    const Font& font = TheFont();
    if (!loaded.load(std::memory_order_relaxed)) {
      // The whole file is read at the first pattern asked for; a file that
      // cannot be read or holds no first glyph fails at once, as it would.
      std::ifstream in(font.path, std::ios::binary);
      if (in && FirstGlyphReads(in)) {
        error.clear();
        return true;
      }
    }
  }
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
  std::optional<char32_t> code = JisCharacter(j1, j2);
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
