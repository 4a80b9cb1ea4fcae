#include "host/terminal/terminal_frame.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <cwchar>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "pc98/memory.h"
#include "pc98/text_cell.h"

namespace host {
namespace {

constexpr int kCols = 80, kRows = 25;

// Columns the terminal gives a character (wcwidth), 1 when it cannot say.
int TerminalWidth(const std::string& utf8) {
  std::mbstate_t state{};
  wchar_t wc;
  size_t n = std::mbrtowc(&wc, utf8.data(), utf8.size(), &state);
  if (n == 0 || n > utf8.size()) return 1;
  int w = ::wcwidth(wc);
  return w < 1 ? 1 : w;
}

void AppendNumber(std::string& out, int n) { out += std::to_string(n); }

// A character, not a drawing symbol (box drawing, blocks, shapes, sextants):
// its colours must stay apart.
bool Legible(const std::string& text) {
  if (text == " ") return false;
  auto byte = [&](size_t i) { return i < text.size() ? static_cast<uint8_t>(text[i]) : 0; };
  if (byte(0) == 0xE2 && byte(1) >= 0x94 && byte(1) <= 0x97) return false;  // U+2500-U+25FF
  if (byte(0) == 0xF0 && byte(1) == 0x9F && (byte(2) == 0xAC || byte(2) == 0xAD)) return false;  // U+1FB00-
  return true;
}

// Without colours, a symbol whose two levels are one is its background:
// reverse video would draw it in the other.
bool MergedSymbol(bool legible, const TermPen& pen, ColourDepth depth) {
  return depth == ColourDepth::None && !legible && pen.fg == pen.bg;
}

}  // namespace

GraphicCells::GraphicCells(SymbolSet set) : set_(set), cells_(kCols * kRows), mains_(kCols * kRows) {}

std::array<bool, kRows> GraphicCells::SameBands(const pc98::DisplayState& display) {
  std::vector<uint8_t> head = {display.graphicOn, display.analogue};
  for (const pc98::PaletteLevels& p : display.palette) head.insert(head.end(), {p.red, p.green, p.blue});
  head.insert(head.end(), display.digital.begin(), display.digital.end());
  const auto& page = display.pages[display.shownPage & 1];
  const size_t size = head.size() + page.size() * pc98::kPlaneBytes;
  std::array<bool, kRows> same{};
  if (source_.size() == size && std::equal(head.begin(), head.end(), source_.begin())) {
    // A band is 16 lines of 80 bytes in each plane.
    constexpr size_t kBandBytes = pc98::kPlaneBytes / kRows;
    for (int row = 0; row < kRows; ++row) {
      same[row] = true;
      for (size_t p = 0; same[row] && p < page.size(); ++p)
        same[row] = std::memcmp(source_.data() + head.size() + p * pc98::kPlaneBytes + row * kBandBytes,
                                page[p].data() + row * kBandBytes, kBandBytes) == 0;
    }
  }
  if (std::all_of(same.begin(), same.end(), [](bool s) { return s; })) return same;
  // Written over in place: a new 128 KiB each time would be fresh pages.
  source_.resize(size);
  std::copy(head.begin(), head.end(), source_.begin());
  for (size_t p = 0; p < page.size(); ++p)
    std::memcpy(source_.data() + head.size() + p * pc98::kPlaneBytes, page[p].data(), pc98::kPlaneBytes);
  return same;
}

void GraphicCells::Follow(const pc98::DisplayState& display) {
  // During long work only the text changes: the graphic layer is drawn
  // again only where its source changed.
  std::array<bool, kRows> sameBand = SameBands(display);
  if (std::all_of(sameBand.begin(), sameBand.end(), [](bool same) { return same; })) return;
  for (int row = 0; row < kRows; ++row)
    if (!sameBand[row]) DrawGraphicLines(display, layer_, row * kCellHeight, kCellHeight);
  Update(sameBand);
}

void GraphicCells::Update(const std::array<bool, kRows>& sameBand) {
  // Frames and rules repeat: a cell seen before is chosen once. The
  // choices are kept for later layers, within a bound on their number.
  constexpr size_t kSeenLimit = 1024;  // some 0.5 MiB; a screen has a few hundred
  if (seen_.size() > kSeenLimit) seen_.clear();
  std::string key(kCellWidth * kCellHeight * sizeof(Rgb), '\0');
  for (int row = 0; row < kRows; ++row) {
    if (sameBand[row]) continue;  // its cells are as they were chosen
    for (int col = 0; col < kCols; ++col) {
      for (int y = 0; y < kCellHeight; ++y)
        std::memcpy(&key[y * kCellWidth * sizeof(Rgb)], &layer_.at(col * kCellWidth, row * kCellHeight + y),
                    kCellWidth * sizeof(Rgb));
      auto [it, added] = seen_.try_emplace(key);
      if (added) {
        SymbolCell s = ChooseSymbol(layer_, col, row, set_);
        it->second = {TermCell{s.text, s.fg, s.bg}, s.main};
      }
      cells_[row * kCols + col] = it->second.first;
      mains_[row * kCols + col] = it->second.second;
    }
  }
  // The characters of a row whose band is as it was are those found there
  // before.
  std::vector<PlaneGlyph> glyphs;
  for (int row = 0; row < kRows; ++row) {
    if (sameBand[row]) {
      for (const PlaneGlyph& g : glyphs_)
        if (g.row == row) glyphs.push_back(g);
    } else {
      std::vector<PlaneGlyph> found = FindPlaneGlyphs(layer_, row);
      glyphs.insert(glyphs.end(), found.begin(), found.end());
    }
  }
  glyphs_ = std::move(glyphs);
}

TermFrame BuildFrame(const pc98::DisplayState& display, GraphicCells& graphics) {
  graphics.Follow(display);
  TermFrame frame;
  frame.cells = graphics.cells();
  std::vector<bool> textCells(kCols * kRows);  // a text glyph drawn there
  if (display.textOn) {
    for (int row = 0; row < kRows; ++row) {
      for (int col = 0; col < kCols; ++col) {
        uint16_t offset = static_cast<uint16_t>((row * kCols + col) * 2);
        uint8_t attr = pc98::Peek(pc98::kTextAttrSegment, offset);
        uint16_t code = pc98::PeekWord(pc98::kTextCodeSegment, offset);
        pc98::TextCellCode decoded = pc98::DecodeCell(code);
        if (decoded.form == pc98::CellForm::RightHalf) continue;  // drawn with its left half
        if (!(attr & 1)) continue;                                // secret
        bool reverse = attr & 4;
        if (code == 0x0020 && !reverse) continue;  // a space, as most cells are: the graphics show
        std::string text = pc98::CellText(code);
        int cells = 1;
        if (decoded.form == pc98::CellForm::LeftHalf) {
          // Both halves must be there to draw the character in two columns.
          uint16_t next = col + 1 < kCols ? pc98::PeekWord(pc98::kTextCodeSegment, offset + 2) : 0;
          if (next == (code | 0x8000)) cells = 2;
          else text.assign(1, ' ');
        }
        if (text == " " && !reverse) continue;  // no glyph: the graphics show
        textCells[row * kCols + col] = true;
        if (cells == 2) textCells[row * kCols + col + 1] = true;
        Rgb under = graphics.mains()[row * kCols + col];
        Rgb colour = TextColour(attr);
        TermCell& cell = frame.at(col, row);
        cell.fg = reverse ? under : colour;
        cell.bg = reverse ? colour : under;
        if (cells == 2) {
          // A character the terminal shows in one column gets a space after it.
          if (TerminalWidth(text) == 1) text += ' ';
          frame.at(col + 1, row) = TermCell{"", cell.fg, cell.bg};
          ++col;
        }
        cell.text = std::move(text);
      }
    }
  }
  // A character on the graphic layer shows as itself where no text is over
  // it, over the colour beneath it.
  for (const PlaneGlyph& glyph : graphics.glyphs()) {
    int at = glyph.row * kCols + glyph.col;
    if (textCells[at] || textCells[at + 1]) continue;
    Rgb under = graphics.mains()[at];
    if (under == glyph.colour) under = graphics.mains()[at + 1];
    std::string text = glyph.text;
    if (TerminalWidth(text) == 1) text += ' ';
    frame.cells[at] = TermCell{std::move(text), glyph.colour, under};
    frame.cells[at + 1] = TermCell{"", glyph.colour, under};
  }
  frame.cursorShown = display.cursorShown && display.cursorOffset / 2 < kCols * kRows;
  frame.cursorCol = display.cursorOffset / 2 % kCols;
  frame.cursorRow = display.cursorOffset / 2 / kCols;
  frame.cursorShort = display.cursorTop >= 8;
  return frame;
}

TermCell ShownCell(const TermCell& cell, ColourDepth depth) {
  bool legible = Legible(cell.text);
  TermPen pen = PenFor(cell.fg, cell.bg, legible, depth);
  return {MergedSymbol(legible, pen, depth) ? " " : cell.text, pen.fg.rgb, pen.bg.rgb};
}

std::string PaintFrame(const TermFrame* before, const TermFrame& after, int top, int left, ColourDepth depth,
                       const CursorForms& cursor) {
  std::string out;
  int atRow = -1, atCol = -1;  // where the terminal's cursor stands, 0-based in the screen
  bool penKnown = false;
  TermPen pen;
  for (int row = 0; row < kRows; ++row) {
    for (int col = 0; col < kCols; ++col) {
      const TermCell& cell = after.at(col, row);
      if (cell.text.empty()) continue;
      bool wide = col + 1 < kCols && after.at(col + 1, row).text.empty();
      bool same = before && before->at(col, row) == cell &&
                  (!wide || before->at(col + 1, row) == after.at(col + 1, row)) &&
                  (wide || col + 1 >= kCols || !before->at(col + 1, row).text.empty());
      if (same) continue;
      if (atRow != row || atCol != col) {
        out += "\x1b[";
        AppendNumber(out, top + row);
        out += ';';
        AppendNumber(out, left + col);
        out += 'H';
      }
      bool legible = Legible(cell.text);
      TermPen cellPen = PenFor(cell.fg, cell.bg, legible, depth);
      out += SgrForPen(penKnown ? &pen : nullptr, cellPen, depth);
      penKnown = true;
      pen = cellPen;
      out += MergedSymbol(legible, cellPen, depth) ? " " : cell.text;
      atRow = row;
      atCol = col + (wide ? 2 : 1);
      if (wide) ++col;
    }
  }
  bool cursorChanged = !before || before->cursorShown != after.cursorShown ||
                       before->cursorShort != after.cursorShort;
  if (after.cursorShown) {
    // The shape after cnorm, which may stop the blinking (xterm's ?12l).
    if (cursorChanged) out += cursor.show + (after.cursorShort ? cursor.underline : cursor.block);
    if (cursorChanged || !out.empty() || before->cursorCol != after.cursorCol ||
        before->cursorRow != after.cursorRow) {
      out += "\x1b[";
      AppendNumber(out, top + after.cursorRow);
      out += ';';
      AppendNumber(out, left + after.cursorCol);
      out += 'H';
    }
  } else if (cursorChanged) {
    out += cursor.hide;
  }
  return out;
}

}  // namespace host
