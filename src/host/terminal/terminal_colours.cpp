#include "host/terminal/terminal_colours.h"

#include <array>

#include "host/terminal/perceptual_colour.h"

namespace host {
namespace {

// xterm's default colours 0 to 15: what most terminals show for the 16
// SGR colours unless the user changed them.
constexpr Rgb kXtermColours[16] = {
    {0, 0, 0},       {205, 0, 0},     {0, 205, 0},     {205, 205, 0},  {0, 0, 238},     {205, 0, 205},
    {0, 205, 205},   {229, 229, 229}, {127, 127, 127}, {255, 0, 0},    {0, 255, 0},     {255, 255, 0},
    {92, 92, 255},   {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};

// The Linux console's default colours (the VGA text palette).
constexpr Rgb kConsoleColours[16] = {
    {0, 0, 0},       {170, 0, 0},     {0, 170, 0},     {170, 85, 0},   {0, 0, 170},     {170, 0, 170},
    {0, 170, 170},   {170, 170, 170}, {85, 85, 85},    {255, 85, 85},  {85, 255, 85},   {255, 255, 85},
    {85, 85, 255},   {255, 85, 255},  {85, 255, 255},  {255, 255, 255}};

// A terminal colour with what the eye sees of it.
struct Entry {
  Rgb rgb;
  Lab look;
  bool grey;
};

Entry EntryOf(Rgb c) { return {c, ToLab(c), IsGrey(ToLab(c))}; }

Rgb Colour256Rgb(int index) {
  static constexpr int kSteps[6] = {0, 95, 135, 175, 215, 255};
  if (index >= 232) {
    uint8_t v = static_cast<uint8_t>(8 + 10 * (index - 232));
    return {v, v, v};
  }
  if (index < 16) return kXtermColours[index];
  int i = index - 16;
  return {static_cast<uint8_t>(kSteps[i / 36]), static_cast<uint8_t>(kSteps[i / 6 % 6]),
          static_cast<uint8_t>(kSteps[i % 6])};
}

const std::array<Entry, 256>& Entries256() {
  static const std::array<Entry, 256> entries = [] {
    std::array<Entry, 256> out{};
    for (int i = 0; i < 256; ++i) out[i] = EntryOf(Colour256Rgb(i));
    return out;
  }();
  return entries;
}

std::array<Entry, 16> EntriesFor(const Rgb (&colours)[16]) {
  std::array<Entry, 16> out{};
  for (int i = 0; i < 16; ++i) out[i] = EntryOf(colours[i]);
  return out;
}

const Entry* XtermEntries() {
  static const std::array<Entry, 16> entries = EntriesFor(kXtermColours);
  return entries.data();
}

const Entry* ConsoleEntries() {
  static const std::array<Entry, 16> entries = EntriesFor(kConsoleColours);
  return entries.data();
}

// The indices first to first + count - 1 of `entries`.
struct Palette {
  const Entry* entries = nullptr;
  int first = 0, count = 0;
};

Palette PaletteOf(ColourDepth depth, bool foreground) {
  switch (depth) {
    case ColourDepth::Colours256: return {Entries256().data(), 16, 240};  // 0-15 are the user's own
    case ColourDepth::Colours16: return {XtermEntries(), 0, 16};
    case ColourDepth::Colours8: return {XtermEntries(), 0, 8};
    case ColourDepth::LinuxConsole: return {ConsoleEntries(), 0, foreground ? 16 : 8};
    case ColourDepth::None: return {XtermEntries(), 0, 8};  // its greys: dark and light
    case ColourDepth::TrueColour: break;
  }
  return {};
}

// The palette's colour that looks nearest to `c`, other than `except`;
// among its greys only when `greys`.
int NearestIndex(const Lab& c, const Palette& p, bool greys, int except = -1) {
  int best = -1;
  float bestDistance = 0;
  for (int i = p.first; i < p.first + p.count; ++i) {
    if (i == except || (greys && !p.entries[i].grey)) continue;
    float d = LookDistance(c, p.entries[i].look);
    if (best < 0 || d < bestDistance) best = i, bestDistance = d;
  }
  return best;
}

void AppendNumber(std::string& out, int n) { out += std::to_string(n); }

// A drawing symbol whose two colours look clearly apart but become one
// terminal colour: the one nearer to it (the line; the face around it is
// the colour the palette fits worse) takes the next nearest, a grey for a
// grey, so that the frames and rules of the graphic look stay visible.
TermPen KeptLine(Rgb fg, Rgb bg, TermPen pen, ColourDepth depth) {
  constexpr float kApart = 10.0f;  // CIELAB units: clearly two colours
  Lab fgLook = ToLab(fg), bgLook = ToLab(bg), shared = ToLab(pen.fg.rgb);
  if (LookDistance(fgLook, bgLook) < kApart * kApart) return pen;
  bool line = LookDistance(fgLook, shared) <= LookDistance(bgLook, shared);  // true: the foreground
  Palette p = PaletteOf(depth, line);
  const Lab& moved = line ? fgLook : bgLook;
  int index = NearestIndex(moved, p, depth == ColourDepth::None || IsGrey(moved), pen.fg.index);
  if (index < 0) return pen;
  (line ? pen.fg : pen.bg) = {index, p.entries[index].rgb};
  return pen;
}

}  // namespace

TermColour NearestColour(Rgb c, ColourDepth depth, bool foreground) {
  if (depth == ColourDepth::TrueColour) return {-1, c};
  Palette p = PaletteOf(depth, foreground);
  Lab look = ToLab(c);
  int index = NearestIndex(look, p, depth == ColourDepth::None || IsGrey(look));
  return {index, p.entries[index].rgb};
}

TermPen PenFor(Rgb fg, Rgb bg, bool legible, ColourDepth depth) {
  TermPen pen{NearestColour(fg, depth, true), NearestColour(bg, depth, false)};
  if (depth == ColourDepth::None) {
    // Reverse video draws a character in the terminal's dark over its
    // light, plain video the other way round: a character always shows,
    // and bold marks the coloured ones. A symbol keeps its two levels, or
    // is its background when they are one.
    if (legible) {
      int other = pen.bg.index == 7 ? 0 : 7;
      pen.fg = {other, kXtermColours[other]};
      pen.bold = !IsGrey(fg);
      return pen;
    }
    return pen.fg == pen.bg ? KeptLine(fg, bg, pen, depth) : pen;
  }
  if (fg == bg || pen.fg != pen.bg) return pen;
  if (depth == ColourDepth::TrueColour || depth == ColourDepth::Colours256)
    return pen;  // the cube and the greys keep distinct colours apart
  if (!legible) return KeptLine(fg, bg, pen, depth);
  // The grey nearest to the character's own colour that is not its
  // background's: a tint the screen does not have would stand out as one.
  Palette p = PaletteOf(depth, true);
  int index = NearestIndex(ToLab(fg), p, true, pen.bg.index);
  pen.fg = {index, p.entries[index].rgb};
  return pen;
}

void AppendSgrColour(std::string& out, bool foreground, const TermColour& c, ColourDepth depth) {
  switch (depth) {
    case ColourDepth::TrueColour:
      out += foreground ? "38;2;" : "48;2;";
      AppendNumber(out, c.rgb.r);
      out += ';';
      AppendNumber(out, c.rgb.g);
      out += ';';
      AppendNumber(out, c.rgb.b);
      return;
    case ColourDepth::Colours256:
      out += foreground ? "38;5;" : "48;5;";
      AppendNumber(out, c.index);
      return;
    case ColourDepth::Colours16:
    case ColourDepth::Colours8:
      AppendNumber(out, (foreground ? 30 : 40) + (c.index & 7) + (c.index >= 8 ? 60 : 0));
      return;
    case ColourDepth::LinuxConsole:
      // The console's 90-97 set bold and keep it: the intensity goes with
      // every foreground colour.
      if (foreground) out += c.index >= 8 ? "1;" : "22;";
      AppendNumber(out, (foreground ? 30 : 40) + (c.index & 7));
      return;
    case ColourDepth::None:
      return;
  }
}

std::string SgrForPen(const TermPen* before, const TermPen& pen, ColourDepth depth) {
  if (depth == ColourDepth::None) {
    // What shows is only reverse or not, bold or not; from a reset, as a
    // VT100 knows no 22 or 27.
    bool reverse = pen.bg.index == 7;
    if (before && (before->bg.index == 7) == reverse && before->bold == pen.bold) return {};
    return std::string("\x1b[0") + (pen.bold ? ";1" : "") + (reverse ? ";7" : "") + "m";
  }
  bool fg = !before || before->fg != pen.fg, bg = !before || before->bg != pen.bg;
  if (!fg && !bg) return {};
  std::string out = "\x1b[";
  if (fg) AppendSgrColour(out, true, pen.fg, depth);
  if (fg && bg) out += ';';
  if (bg) AppendSgrColour(out, false, pen.bg, depth);
  return out + 'm';
}

int Colour256(Rgb c) {
  Lab look = ToLab(c);
  return NearestIndex(look, PaletteOf(ColourDepth::Colours256, true), IsGrey(look));
}

}  // namespace host
