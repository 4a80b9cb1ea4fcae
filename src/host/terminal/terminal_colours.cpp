#include "host/terminal/terminal_colours.h"

namespace host {
namespace {

// xterm's default colours 0 to 15: what most terminals show for the 16
// SGR colours unless the user changed them.
constexpr Rgb kXtermPalette[16] = {
    {0, 0, 0},       {205, 0, 0},     {0, 205, 0},     {205, 205, 0},  {0, 0, 238},     {205, 0, 205},
    {0, 205, 205},   {229, 229, 229}, {127, 127, 127}, {255, 0, 0},    {0, 255, 0},     {255, 255, 0},
    {92, 92, 255},   {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};

// The Linux console's default colours (the VGA text palette).
constexpr Rgb kConsolePalette[16] = {
    {0, 0, 0},       {170, 0, 0},     {0, 170, 0},     {170, 85, 0},   {0, 0, 170},     {170, 0, 170},
    {0, 170, 170},   {170, 170, 170}, {85, 85, 85},    {255, 85, 85},  {85, 255, 85},   {255, 255, 85},
    {85, 85, 255},   {255, 85, 255},  {85, 255, 255},  {255, 255, 255}};

int Distance(Rgb a, Rgb b) {
  int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  return dr * dr + dg * dg + db * db;
}

// The nearest of the first `count` palette colours, other than `except`.
int NearestIndex(Rgb c, const Rgb* palette, int count, int except = -1) {
  int best = -1, bestDistance = 0;
  for (int i = 0; i < count; ++i) {
    if (i == except) continue;
    int d = Distance(c, palette[i]);
    if (best < 0 || d < bestDistance) best = i, bestDistance = d;
  }
  return best;
}

struct Palette {
  const Rgb* colours;
  int count;
};

Palette PaletteOf(ColourDepth depth, bool foreground) {
  switch (depth) {
    case ColourDepth::Colours16: return {kXtermPalette, 16};
    case ColourDepth::Colours8: return {kXtermPalette, 8};
    case ColourDepth::LinuxConsole: return {kConsolePalette, foreground ? 16 : 8};
    default: return {nullptr, 0};
  }
}

Rgb Colour256Rgb(int index) {
  static constexpr int kSteps[6] = {0, 95, 135, 175, 215, 255};
  if (index >= 232) {
    uint8_t v = static_cast<uint8_t>(8 + 10 * (index - 232));
    return {v, v, v};
  }
  if (index < 16) return kXtermPalette[index];
  int i = index - 16;
  return {static_cast<uint8_t>(kSteps[i / 36]), static_cast<uint8_t>(kSteps[i / 6 % 6]),
          static_cast<uint8_t>(kSteps[i % 6])};
}

}  // namespace

TermColour NearestColour(Rgb c, ColourDepth depth, bool foreground) {
  if (depth == ColourDepth::TrueColour) return {-1, c};
  if (depth == ColourDepth::Colours256) {
    int index = Colour256(c);
    return {index, Colour256Rgb(index)};
  }
  Palette p = PaletteOf(depth, foreground);
  int index = NearestIndex(c, p.colours, p.count);
  return {index, p.colours[index]};
}

TermPen PenFor(Rgb fg, Rgb bg, bool legible, ColourDepth depth) {
  TermPen pen{NearestColour(fg, depth, true), NearestColour(bg, depth, false)};
  if (!legible || fg == bg || pen.fg != pen.bg) return pen;
  Palette p = PaletteOf(depth, true);
  if (p.count == 0) return pen;  // 256 colours: the cube and the greys keep distinct colours apart
  int index = NearestIndex(fg, p.colours, p.count, pen.bg.index);
  pen.fg = {index, p.colours[index]};
  return pen;
}

void AppendSgrColour(std::string& out, bool foreground, const TermColour& c, ColourDepth depth) {
  auto number = [&](int n) { out += std::to_string(n); };
  switch (depth) {
    case ColourDepth::TrueColour:
      out += foreground ? "38;2;" : "48;2;";
      number(c.rgb.r);
      out += ';';
      number(c.rgb.g);
      out += ';';
      number(c.rgb.b);
      return;
    case ColourDepth::Colours256:
      out += foreground ? "38;5;" : "48;5;";
      number(c.index);
      return;
    case ColourDepth::Colours16:
    case ColourDepth::Colours8:
      number((foreground ? 30 : 40) + (c.index & 7) + (c.index >= 8 ? 60 : 0));
      return;
    case ColourDepth::LinuxConsole:
      // The console's 90-97 set bold and keep it: the intensity goes with
      // every foreground colour.
      if (foreground) out += c.index >= 8 ? "1;" : "22;";
      number((foreground ? 30 : 40) + (c.index & 7));
      return;
  }
}

int Colour256(Rgb c) {
  auto level = [](uint8_t v) { return v < 48 ? 0 : v < 115 ? 1 : (v - 35) / 40; };
  static constexpr int kSteps[6] = {0, 95, 135, 175, 215, 255};
  int r = level(c.r), g = level(c.g), b = level(c.b);
  int cube = 16 + 36 * r + 6 * g + b;
  auto dist = [&](int rr, int gg, int bb) {
    return (rr - c.r) * (rr - c.r) + (gg - c.g) * (gg - c.g) + (bb - c.b) * (bb - c.b);
  };
  int cubeDist = dist(kSteps[r], kSteps[g], kSteps[b]);
  int mean = (c.r + c.g + c.b) / 3;
  int grey = mean < 8 ? 0 : mean > 238 ? 23 : (mean - 8) / 10;
  int greyLevel = 8 + 10 * grey;
  return dist(greyLevel, greyLevel, greyLevel) < cubeDist ? 232 + grey : cube;
}

}  // namespace host
