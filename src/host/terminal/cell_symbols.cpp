#include "host/terminal/cell_symbols.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <functional>

#include "host/terminal/bit_count.h"

namespace host {
namespace {

// A cell's pixels as 128 bits, row by row: bit y * 8 + x.
struct Mask {
  uint64_t half[2] = {0, 0};
  void Set(int x, int y) { half[y / 8] |= uint64_t{1} << ((y % 8) * 8 + x); }
  Mask operator&(const Mask& o) const { return {{half[0] & o.half[0], half[1] & o.half[1]}}; }
  Mask operator~() const { return {{~half[0], ~half[1]}}; }
  Mask operator|(const Mask& o) const { return {{half[0] | o.half[0], half[1] | o.half[1]}}; }
  bool At(int x, int y) const { return (half[y / 8] >> ((y % 8) * 8 + x)) & 1; }
  int Count() const { return BitCount(half[0]) + BitCount(half[1]); }
  bool operator==(const Mask&) const = default;
};

struct Symbol {
  Symbol(const char* t, Mask s, bool c, bool f = true) : text(t), shape(s), console(c), full(f) {}
  const char* text;
  Mask shape;  // the pixels drawn in the foreground colour
  bool console;  // in the Linux console's set
  bool full;     // in the full set
  // The line the symbol shows, when its colours stand off each other: the
  // side with fewer pixels (the first pixel's side on a tie), and the
  // pixels near it.
  Mask line, nearLine;
};

// How far a line may be off and still be where it was: 1 pixel across, 2
// down or up.
constexpr int kAcross = 1, kDown = 2;

Mask Near(const Mask& m) {
  Mask out;
  for (int y = 0; y < kCellHeight; ++y)
    for (int x = 0; x < kCellWidth; ++x) {
      bool near = false;
      for (int dy = -kDown; dy <= kDown && !near; ++dy)
        for (int dx = -kAcross; dx <= kAcross && !near; ++dx) {
          int xx = x + dx, yy = y + dy;
          near = xx >= 0 && xx < kCellWidth && yy >= 0 && yy < kCellHeight && m.At(xx, yy);
        }
      if (near) out.Set(x, y);
    }
  return out;
}

char* Utf8(char32_t cp, char* u) {
  u[0] = static_cast<char>(0xF0 | (cp >> 18));
  u[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
  u[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
  u[3] = static_cast<char>(0x80 | (cp & 0x3F));
  u[4] = 0;
  return u;
}

Mask Shape(const std::function<bool(int x, int y)>& on) {
  Mask m;
  for (int y = 0; y < kCellHeight; ++y)
    for (int x = 0; x < kCellWidth; ++x)
      if (on(x, y)) m.Set(x, y);
  return m;
}

// Box-drawing arms from the cell's centre: a light line is row 7 or column
// 3, a heavy one rows 7 and 8 or columns 3 and 4.
Mask Lines(bool left, bool right, bool up, bool down, bool heavy) {
  const int w = heavy ? 2 : 1;
  return Shape([=](int x, int y) {
    bool onRow = y >= 7 && y < 7 + w, onCol = x >= 3 && x < 3 + w;
    return (onRow && ((left && x < 3 + w) || (right && x >= 3))) ||
           (onCol && ((up && y < 7 + w) || (down && y >= 7)));
  });
}

std::vector<Symbol> BuildSymbols() {
  std::vector<Symbol> s;
  // The simpler shapes first: on a tie the first wins.
  s.push_back({"\u2580", Shape([](int, int y) { return y < 8; }), true});   // upper half
  s.push_back({"\u258C", Shape([](int x, int) { return x < 4; }), true});   // left half
  static const char* const kLower[] = {"\u2581", "\u2582", "\u2583", "\u2585", "\u2586", "\u2587"};
  static const int kLowerEighths[] = {1, 2, 3, 5, 6, 7};
  for (int i = 0; i < 6; ++i) {
    int from = 16 - 2 * kLowerEighths[i];
    s.push_back({kLower[i], Shape([=](int, int y) { return y >= from; }), false});
  }
  s.push_back({"\u2594", Shape([](int, int y) { return y < 2; }), false});  // upper eighth
  static const char* const kLeft[] = {"\u258F", "\u258E", "\u258D", "\u258B", "\u258A", "\u2589"};
  static const int kLeftEighths[] = {1, 2, 3, 5, 6, 7};
  for (int i = 0; i < 6; ++i) {
    int to = kLeftEighths[i];
    s.push_back({kLeft[i], Shape([=](int x, int) { return x < to; }), false});
  }
  s.push_back({"\u2595", Shape([](int x, int) { return x >= 7; }), false});  // right eighth
  // Quadrants: bit 0 upper left, 1 upper right, 2 lower left, 3 lower right.
  static const char* const kQuadrants[] = {"\u2596", "\u2597", "\u2598", "\u2599", "\u259A",
                                           "\u259B", "\u259C", "\u259D", "\u259E", "\u259F"};
  static const int kQuadrantBits[] = {4, 8, 1, 13, 9, 7, 11, 2, 6, 14};
  for (int i = 0; i < 10; ++i) {
    int bits = kQuadrantBits[i];
    s.push_back({kQuadrants[i],
                 Shape([=](int x, int y) { return (bits >> ((y >= 8) * 2 + (x >= 4))) & 1; }), false});
  }
  // Sextants: two columns of three rows (5, 6 and 5 pixels high); bit 0
  // upper left, 1 upper right, 2 middle left, ... The two half blocks and
  // the empty and the full one have code points of their own.
  static char sextants[60][5];
  int n = 0;
  for (int bits = 1; bits < 63; ++bits) {
    if (bits == 21 || bits == 42) continue;
    char* u = Utf8(0x1FB00 + static_cast<char32_t>(n), sextants[n]);
    ++n;
    s.push_back({u, Shape([=](int x, int y) {
                   int third = y < 5 ? 0 : y < 11 ? 1 : 2;
                   return (bits >> (third * 2 + (x >= 4))) & 1;
                 }),
                 false});
  }
  // Lines one eighth thick anywhere in the cell, and the thin corners of a
  // frame: the line art of bevels and rules.
  static char eighths[16][5];
  for (int k = 0; k < 6; ++k) {
    s.push_back({Utf8(0x1FB70 + static_cast<char32_t>(k), eighths[k]),
                 Shape([=](int x, int) { return x == k + 1; }), false});
    s.push_back({Utf8(0x1FB76 + static_cast<char32_t>(k), eighths[6 + k]),
                 Shape([=](int, int y) { return y / 2 == k + 1; }), false});
  }
  struct Corner {
    char32_t cp;
    bool left, upper;
  };
  static const Corner kCorners[] = {{0x1FB7C, true, false}, {0x1FB7D, true, true}, {0x1FB7E, false, true},
                                    {0x1FB7F, false, false}};
  for (int k = 0; k < 4; ++k) {
    Corner c = kCorners[k];
    s.push_back({Utf8(c.cp, eighths[12 + k]), Shape([=](int x, int y) {
                   return x == (c.left ? 0 : 7) || (c.upper ? y < 2 : y >= 14);
                 }),
                 false});
  }
  struct Box {
    const char* light;
    const char* heavy;
    bool left, right, up, down;
  };
  static const Box kBoxes[] = {
      {"\u2500", "\u2501", true, true, false, false},   {"\u2502", "\u2503", false, false, true, true},
      {"\u250C", "\u250F", false, true, false, true},   {"\u2510", "\u2513", true, false, false, true},
      {"\u2514", "\u2517", false, true, true, false},   {"\u2518", "\u251B", true, false, true, false},
      {"\u251C", "\u2523", false, true, true, true},    {"\u2524", "\u252B", true, false, true, true},
      {"\u252C", "\u2533", true, true, false, true},    {"\u2534", "\u253B", true, true, true, false},
      {"\u253C", "\u254B", true, true, true, true},
  };
  // The console's fonts carry the light lines only.
  for (const Box& b : kBoxes) s.push_back({b.light, Lines(b.left, b.right, b.up, b.down, false), true});
  for (const Box& b : kBoxes) s.push_back({b.heavy, Lines(b.left, b.right, b.up, b.down, true), false});
  // Shades as the even dither a terminal draws them with: for the console
  // only, where they stand in for a mix of colours that the finer symbols
  // show as shapes elsewhere (a band of dots reads as a line where none is).
  s.push_back({"\u2591", Shape([](int x, int y) { return x % 2 == 0 && y % 2 == 0; }), true, false});
  s.push_back({"\u2592", Shape([](int x, int y) { return (x + y) % 2 == 0; }), true, false});
  s.push_back({"\u2593", Shape([](int x, int y) { return x % 2 == 0 || y % 2 == 0; }), true, false});
  for (size_t i = 0; i < s.size(); ++i) {
    Symbol& symbol = s[i];
    int pixels = symbol.shape.Count();
    bool shapeMain = pixels > 64 || (pixels == 64 && symbol.shape.At(0, 0));
    symbol.line = shapeMain ? ~symbol.shape : symbol.shape;
    // A shade's dots are no line: near what they cover, and only there.
    bool shade = i + 3 >= s.size();
    symbol.nearLine = shade ? symbol.line : Near(symbol.line);
  }
  return s;
}

const std::vector<Symbol>& Symbols() {
  static const std::vector<Symbol> symbols = BuildSymbols();
  return symbols;
}

int Distance(Rgb a, Rgb b) {
  int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  return dr * dr + dg * dg + db * db;
}

// More than 40 levels off in some channel: what the eye sees as a line.
bool Stands(Rgb c, Rgb main) {
  return std::abs(c.r - main.r) > 40 || std::abs(c.g - main.g) > 40 || std::abs(c.b - main.b) > 40;
}

struct Colour {
  Rgb rgb;
  int count = 0;
  Mask where;
};

// The cell's colours, most pixels first (the first met on a tie).
std::vector<Colour> ColoursOf(const Image& image, int col, int row) {
  std::vector<Colour> colours;
  for (int y = 0; y < kCellHeight; ++y) {
    for (int x = 0; x < kCellWidth; ++x) {
      Rgb p = image.at(col * kCellWidth + x, row * kCellHeight + y);
      auto it = std::find_if(colours.begin(), colours.end(), [&](const Colour& c) { return c.rgb == p; });
      if (it == colours.end()) it = colours.insert(colours.end(), Colour{p, 0, Mask{}});
      ++it->count;
      it->where.Set(x, y);
    }
  }
  std::stable_sort(colours.begin(), colours.end(),
                   [](const Colour& a, const Colour& b) { return a.count > b.count; });
  return colours;
}

// A pixel of a line the symbol does not draw costs this much more than its
// colour distance; a cell whose line is mostly not even near a line of the
// symbol (more than a fifth of it) costs this much more again: lines are
// kept, if need be a pixel or two off, thicker or in the cell's other
// colour, while a symbol far from the cell's colours is not worth it.
// Weighed by eye on the program's screens.
constexpr long kLostPixel = 30000;
constexpr long kLostCell = 600000;
// The colours tried in pairs: the cell's most common ones.
constexpr size_t kPairColours = 4;

}  // namespace

Rgb MainColour(const Image& image, int col, int row) { return ColoursOf(image, col, row)[0].rgb; }

SymbolCell ChooseSymbol(const Image& image, int col, int row, SymbolSet set) {
  std::vector<Colour> colours = ColoursOf(image, col, row);
  const Rgb main = colours[0].rgb;
  if (colours.size() == 1) return {" ", main, main, main};
  // A cell of two colours that a symbol draws exactly, as frames, rules
  // and bevels mostly are: that symbol costs nothing, and nothing costs
  // less, so the search below would take the first such symbol, in the
  // same order (the main colour as foreground before the other).
  if (colours.size() == 2) {
    for (const Symbol& s : Symbols()) {
      if (!(set == SymbolSet::LinuxConsole ? s.console : s.full)) continue;
      if (s.shape == colours[0].where) return {s.text, colours[0].rgb, colours[1].rgb, main};
      if (s.shape == colours[1].where) return {s.text, colours[1].rgb, colours[0].rgb, main};
    }
  }
  // The line the cell holds: its pixels off its main colour.
  Mask line;
  for (const Colour& c : colours)
    if (Stands(c.rgb, main)) line = line | c.where;
  const int lineCount = line.Count();

  // What a symbol's cost takes from its shape alone, counted once per
  // symbol rather than once for every pair of colours tried with it.
  struct Fit {
    const Symbol* symbol;
    long r, g, b;       // the channels of the pixels its shape covers, summed
    int pixels;         // how many pixels its shape covers
    long lostIfStands;  // the line lost when fg stands off bg
  };
  auto lost = [&](const Mask& shown, const Mask& exact) {
    long total = kLostPixel * (line & ~exact).Count();
    if ((line & ~shown).Count() * 5 > lineCount) total += kLostCell;
    return total;
  };
  const long lostAll = lost(Mask{}, Mask{});  // no line shown: fg does not stand off bg

  // The space: every pixel in the main colour.
  SymbolCell best{" ", main, main, main};
  long bestCost = lostAll;
  for (const Colour& c : colours) bestCost += long{c.count} * Distance(c.rgb, main);
  std::vector<Rgb> candidates;
  for (size_t i = 0; i < std::min(colours.size(), kPairColours); ++i) candidates.push_back(colours[i].rgb);
  // A line of several colours (a stroke and its shadow) may do better in
  // their mean than in any one of them.
  int lineColours = 0;
  long r = 0, g = 0, b = 0;
  for (const Colour& c : colours) {
    if (!Stands(c.rgb, main)) continue;
    ++lineColours;
    r += c.rgb.r * c.count, g += c.rgb.g * c.count, b += c.rgb.b * c.count;
  }
  if (lineColours >= 2)
    candidates.push_back({static_cast<uint8_t>(r / lineCount), static_cast<uint8_t>(g / lineCount),
                          static_cast<uint8_t>(b / lineCount)});
  std::vector<Fit> fits;
  fits.reserve(Symbols().size());
  for (const Symbol& s : Symbols()) {
    if (!(set == SymbolSet::LinuxConsole ? s.console : s.full)) continue;
    Fit fit{&s, 0, 0, 0, s.shape.Count(), lost(s.nearLine, s.line)};
    for (const Colour& c : colours) {
      long covered = (c.where & s.shape).Count();
      fit.r += covered * c.rgb.r, fit.g += covered * c.rgb.g, fit.b += covered * c.rgb.b;
    }
    fits.push_back(fit);
  }
  // A pair's cost is every pixel at its distance to bg, plus the covered
  // ones' difference of distance to fg. For a colour c that difference
  // (from b to a) is -2 c.(a - b) + |a|^2 - |b|^2, so over the covered
  // pixels it takes only their summed channels and their number; with the
  // pair the other way round it changes sign.
  for (size_t i = 0; i < candidates.size(); ++i) {
    for (size_t j = i + 1; j < candidates.size(); ++j) {
      Rgb a = candidates[i], b = candidates[j];
      long allB = 0, allA = 0;  // every pixel at its distance to b, to a
      for (const Colour& c : colours) {
        allB += long{c.count} * Distance(c.rgb, b);
        allA += long{c.count} * Distance(c.rgb, a);
      }
      const long dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
      const long squares = long{a.r} * a.r + a.g * a.g + a.b * a.b - (long{b.r} * b.r + b.g * b.g + b.b * b.b);
      const bool stands = Stands(a, b);
      for (const Fit& fit : fits) {
        long lost = stands ? fit.lostIfStands : lostAll;
        long toward = fit.pixels * squares - 2 * (fit.r * dr + fit.g * dg + fit.b * db);
        // a in the symbol's shape over b, then b over a.
        if (long c = allB + lost + toward; c < bestCost) {
          bestCost = c;
          best = {fit.symbol->text, a, b, main};
        }
        if (long c = allA + lost - toward; c < bestCost) {
          bestCost = c;
          best = {fit.symbol->text, b, a, main};
        }
      }
    }
  }
  return best;
}

void PrepareSymbols() { Symbols(); }

std::vector<std::string> SymbolsOf(SymbolSet set) {
  std::vector<std::string> out{" "};
  for (const Symbol& s : Symbols())
    if (set == SymbolSet::LinuxConsole ? s.console : s.full) out.push_back(s.text);
  return out;
}

}  // namespace host
