#include "host/terminal/plane_glyphs.h"

#include <algorithm>
#include <array>
#include <bit>
#include <bitset>
#include <cstring>
#include <string_view>
#include <unordered_map>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "host/terminal/bit_count.h"
#include "pc98/text_cell.h"

namespace host {
namespace {

constexpr int kRows = 25;
constexpr int kGlyphSize = 16;
// Fewer pixels than this are dots and dashes a line or a lamp may make;
// no window that sparse is looked up.
constexpr int kMinPixels = 16;

uint16_t PatternRow(const pc98::Pattern16& p, int y) { return static_cast<uint16_t>(p[2 * y] << 8 | p[2 * y + 1]); }

int PixelsOf(const pc98::Pattern16& p) {
  int n = 0;
  for (size_t i = 0; i < p.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, p.data() + i, sizeof word);
    n += BitCount(word);
  }
  return n;
}

// Bold as the program draws it: each row OR-ed with itself one pixel to
// the left, column 0 wrapping into column 15.
pc98::Pattern16 Bold(const pc98::Pattern16& p) {
  pc98::Pattern16 bold;
  for (int y = 0; y < kGlyphSize; ++y) {
    uint16_t row = PatternRow(p, y);
    row = static_cast<uint16_t>(row | row << 1 | row >> 15);
    bold[2 * y] = static_cast<uint8_t>(row >> 8);
    bold[2 * y + 1] = static_cast<uint8_t>(row);
  }
  return bold;
}

// A pattern that fills its bounding box: a bar, a dash or a block, as a
// frame's line or a lamp may be.
bool IsRectangle(const pc98::Pattern16& p) {
  int top = kGlyphSize, bottom = -1;
  unsigned columns = 0;  // every row OR-ed: bit 15 is column 0
  for (int y = 0; y < kGlyphSize; ++y) {
    uint16_t row = PatternRow(p, y);
    if (row == 0) continue;
    top = std::min(top, y), bottom = y;
    columns |= row;
  }
  if (columns == 0) return false;
  int left = std::countl_zero(static_cast<uint16_t>(columns));
  int right = 15 - std::countr_zero(static_cast<uint16_t>(columns));
  return PixelsOf(p) == (bottom - top + 1) * (right - left + 1);
}

// A 16 x 16 pattern by its columns, bit y of each the pixel in row y: the
// form the graphic layer is read in.
using Columns = std::array<uint16_t, kGlyphSize>;

Columns ColumnsOf(const pc98::Pattern16& p) {
  Columns columns;
#if defined(__SSE2__)
  // The rows' left bytes in one register and their right bytes in another,
  // row y in byte y: the top bits of the bytes are then a column, and
  // each doubling of the bytes brings the next column to the top.
  __m128i upper = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p.data()));
  __m128i lower = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p.data() + 16));
  const __m128i kLowBytes = _mm_set1_epi16(0x00FF);
  __m128i halves[2] = {_mm_packus_epi16(_mm_and_si128(upper, kLowBytes), _mm_and_si128(lower, kLowBytes)),
                       _mm_packus_epi16(_mm_srli_epi16(upper, 8), _mm_srli_epi16(lower, 8))};
  for (int half = 0; half < 2; ++half) {
    __m128i bytes = halves[half];
    for (int x = 0; x < 8; ++x) {
      columns[8 * half + x] = static_cast<uint16_t>(_mm_movemask_epi8(bytes));
      bytes = _mm_add_epi8(bytes, bytes);
    }
  }
#else
  // The 16 x 16 bit matrix transposed by swapping ever smaller blocks
  // (Hacker's Delight's transpose), the rows taken bottom up so that row y
  // lands in bit y.
  std::array<unsigned, kGlyphSize> a;
  for (int k = 0; k < kGlyphSize; ++k) a[k] = PatternRow(p, kGlyphSize - 1 - k);
  unsigned mask = 0x00FF;
  for (int j = 8; j != 0; j >>= 1, mask ^= mask << j) {
    for (int k = 0; k < kGlyphSize; k = (k + j + 1) & ~j) {
      unsigned t = (a[k] ^ (a[k + j] >> j)) & mask;
      a[k] ^= t;
      a[k + j] ^= t << j;
    }
  }
  for (int x = 0; x < kGlyphSize; ++x) columns[x] = static_cast<uint16_t>(a[x]);
#endif
  return columns;
}

// A 64-bit digest of a pattern's columns. Patterns and windows often
// share their first columns (blank ones above all), so they are looked up
// by this, not compared column by column.
uint64_t KeyOf(const Columns& c) {
  uint64_t words[4];
  std::memcpy(words, c.data(), sizeof words);
  uint64_t h = words[0] ^ std::rotl(words[1], 17) ^ std::rotl(words[2], 31) ^ std::rotl(words[3], 47);
  h *= 0x9E3779B97F4A7C15u;
  return h ^ (h >> 29);
}

// A character the graphic layer may show: the columns of its plain or
// bold pattern and its JIS code.
struct PlanePattern {
  Columns columns;
  uint8_t j1, j2;
};

// A pattern's key and its place in the font's patterns.
struct KeyEntry {
  uint64_t key;
  uint32_t at;
  bool operator<(const KeyEntry& other) const { return key != other.key ? key < other.key : at < other.at; }
};

// The font's characters' patterns in code order, their keys sorted (of
// several characters with one pattern, the first in code order comes
// first), the top 16 bits of those keys (most windows are no pattern and
// are told so by one bit) and the pixel counts those patterns have.
struct Font {
  std::vector<PlanePattern> patterns;
  std::vector<KeyEntry> byKey;
  std::bitset<1 << 16> keyTops;
  std::bitset<kGlyphSize * kGlyphSize + 1> counts;
};

// Calls `f(j1, j2, pattern)` for every double-byte character the font
// draws, in code order. Row 28h (the box-drawing lines) is left out: a
// rule or a bevel of the graphic look may be one exactly; rows 29h to 2Bh
// are half-width.
template <typename F>
void ForEachDrawnCharacter(F f) {
  for (int j1 = 0x21; j1 <= 0x7E; ++j1) {
    if (j1 >= 0x28 && j1 <= 0x2B) continue;
    for (int j2 = 0x21; j2 <= 0x7E; ++j2) {
      auto c1 = static_cast<uint8_t>(j1), c2 = static_cast<uint8_t>(j2);
      pc98::Pattern16 p = pc98::JisPattern(c1, c2);
      if (PixelsOf(p) != 0) f(c1, c2, p);
    }
  }
}

// Every double-byte character the font draws, built on the first look;
// plain rectangles are left out of the patterns, as a rule or a bevel may
// be one exactly.
const Font& TheFont() {
  static const Font font = [] {
    Font f;
    f.patterns.reserve(2 * 94 * 90);
    ForEachDrawnCharacter([&](uint8_t j1, uint8_t j2, const pc98::Pattern16& p) {
      for (const pc98::Pattern16& form : {p, Bold(p)}) {
        int pixels = PixelsOf(form);
        if (pixels < kMinPixels || IsRectangle(form)) continue;
        f.patterns.push_back({ColumnsOf(form), j1, j2});
        f.counts.set(pixels);
      }
    });
    f.byKey.reserve(f.patterns.size());
    for (size_t i = 0; i < f.patterns.size(); ++i)
      f.byKey.push_back({KeyOf(f.patterns[i].columns), static_cast<uint32_t>(i)});
    for (const KeyEntry& k : f.byKey) f.keyTops.set(k.key >> 48);
    std::sort(f.byKey.begin(), f.byKey.end());
    return f;
  }();
  return font;
}

// The text of the character whose pattern `window` is; empty for none.
std::string CharacterOf(const Font& font, const Columns& window) {
  uint64_t key = KeyOf(window);
  if (!font.keyTops[key >> 48]) return {};
  auto it = std::lower_bound(font.byKey.begin(), font.byKey.end(), KeyEntry{key, 0});
  for (; it != font.byKey.end() && it->key == key; ++it) {
    const PlanePattern& p = font.patterns[it->at];
    if (p.columns == window) return pc98::JisText(p.j1, p.j2);
  }
  return {};
}

}  // namespace

void PreparePlaneGlyphs() { TheFont(); }

std::vector<PlaneGlyph> FindPlaneGlyphs(const Image& layer) {
  std::vector<PlaneGlyph> found;
  for (int row = 0; row < kRows; ++row) {
    std::vector<PlaneGlyph> inRow = FindPlaneGlyphs(layer, row);
    found.insert(found.end(), std::make_move_iterator(inRow.begin()), std::make_move_iterator(inRow.end()));
  }
  return found;
}

std::vector<PlaneGlyph> FindPlaneGlyphs(const Image& layer, int row) {
  const Font& font = TheFont();
  std::vector<PlaneGlyph> found;
  std::vector<Rgb> colours;
  std::vector<std::vector<uint16_t>> columns;  // per colour, per pixel column: bit y set where it has it
  int top = row * kCellHeight;
  constexpr int kRunStep = 16;
  for (int y = 0; y < kGlyphSize; ++y) {
    const Rgb* line = &layer.at(0, top + y);
    const auto bit = static_cast<uint16_t>(1 << y);
    // The columns of the colour met last, and of the one before: runs of
    // one colour are the rule, and two colours in turn (a dither, a glyph
    // over its ground) the next most common.
    uint16_t* into = nullptr;
    uint16_t* before = nullptr;
    Rgb current, previous;
    for (int x = 0; x < kScreenWidth; ++x) {
      const Rgb& p = line[x];
      if (!into || !(current == p)) {
        if (before && previous == p) {
          std::swap(into, before);
          std::swap(current, previous);
        } else {
          size_t at = std::find(colours.begin(), colours.end(), p) - colours.begin();
          if (at == colours.size()) {
            colours.push_back(p);
            columns.emplace_back(kScreenWidth, 0);
          }
          before = into;
          previous = current;
          into = columns[at].data();  // stays put when `columns` grows
          current = p;
        }
      }
      into[x] = static_cast<uint16_t>(into[x] | bit);
      // A run goes on sixteen pixels at a time while it can: each of the
      // next 48 bytes is the one three before it exactly when each of the
      // next 16 pixels is the colour of this one.
      while (x + 1 + kRunStep <= kScreenWidth && std::memcmp(&line[x + 1], &line[x], kRunStep * sizeof(Rgb)) == 0) {
        for (int k = 1; k <= kRunStep; ++k) into[x + k] = static_cast<uint16_t>(into[x + k] | bit);
        x += kRunStep;
      }
    }
  }
  std::vector<PlaneGlyph> inRow;
  for (size_t c = 0; c < colours.size(); ++c) {
    const std::vector<uint16_t>& bits = columns[c];
    // The window's left edge, in the first cell of its pair; its pixel
    // count kept as it slides.
    int pixels = 0;
    for (int i = 0; i < kGlyphSize; ++i) pixels += BitCount(bits[i]);
    for (int left = 0; left + kGlyphSize <= kScreenWidth; ++left) {
      if (left > 0) pixels += BitCount(bits[left + kGlyphSize - 1]) - BitCount(bits[left - 1]);
      if (pixels < kMinPixels || !font.counts[pixels]) continue;
      Columns window;
      std::copy_n(bits.begin() + left, kGlyphSize, window.begin());
      std::string text = CharacterOf(font, window);
      if (text.empty()) continue;
      inRow.push_back(PlaneGlyph{left / kCellWidth, row, std::move(text), colours[c]});
    }
  }
  std::stable_sort(inRow.begin(), inRow.end(), [](const PlaneGlyph& a, const PlaneGlyph& b) { return a.col < b.col; });
  int freeFrom = 0;
  for (PlaneGlyph& g : inRow) {
    if (g.col < freeFrom) continue;
    freeFrom = g.col + 2;
    found.push_back(std::move(g));
  }
  return found;
}

const pc98::Pattern16* GlyphPattern(const std::string& text) {
  // Pictures of the terminal ask for these; a terminal's run does not, so
  // they are gathered on the first call, apart from the patterns.
  static const auto byText = [] {
    std::unordered_map<std::string, pc98::Pattern16> map;
    ForEachDrawnCharacter([&](uint8_t j1, uint8_t j2, const pc98::Pattern16& p) {
      std::string text = pc98::JisText(j1, j2);
      if (!text.empty()) map.try_emplace(std::move(text), p);
    });
    return map;
  }();
  std::string bare = text.size() > 1 && text.back() == ' ' ? text.substr(0, text.size() - 1) : text;
  auto it = byText.find(bare);
  return it == byText.end() ? nullptr : &it->second;
}

}  // namespace host
