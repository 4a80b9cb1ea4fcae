#include "host/terminal/terminal_frame.h"

#include <chafa.h>

#include <cwchar>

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

}  // namespace

struct GraphicCells::Chafa {
  ChafaSymbolMap* map = nullptr;
  ChafaCanvasConfig* config = nullptr;
  ChafaCanvas* canvas = nullptr;
  ~Chafa() {
    if (canvas) chafa_canvas_unref(canvas);
    if (config) chafa_canvas_config_unref(config);
    if (map) chafa_symbol_map_unref(map);
  }
};

GraphicCells::GraphicCells() : chafa_(std::make_unique<Chafa>()), cells_(kCols * kRows), means_(kCols * kRows) {
  // Block symbols only: every terminal font has them, they are one column
  // wide, and frames and lamps are boxes.
  chafa_->map = chafa_symbol_map_new();
  chafa_symbol_map_add_by_tags(chafa_->map,
                               static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_SPACE | CHAFA_SYMBOL_TAG_BLOCK));
  chafa_->config = chafa_canvas_config_new();
  chafa_canvas_config_set_geometry(chafa_->config, kCols, kRows);
  chafa_canvas_config_set_cell_geometry(chafa_->config, kCellWidth, kCellHeight);
  chafa_canvas_config_set_canvas_mode(chafa_->config, CHAFA_CANVAS_MODE_TRUECOLOR);
  chafa_canvas_config_set_symbol_map(chafa_->config, chafa_->map);
  chafa_->canvas = chafa_canvas_new(chafa_->config);
}

GraphicCells::~GraphicCells() = default;

void GraphicCells::Update(const Image& image) {
  if (image.pixels == last_) return;
  last_ = image.pixels;
  bool uniform = true;
  for (const Rgb& p : image.pixels) uniform = uniform && p == image.pixels[0];
  for (int row = 0; row < kRows; ++row) {
    for (int col = 0; col < kCols; ++col) {
      unsigned r = 0, g = 0, b = 0;
      for (int y = 0; y < kCellHeight; ++y)
        for (int x = 0; x < kCellWidth; ++x) {
          const Rgb& p = image.at(col * kCellWidth + x, row * kCellHeight + y);
          r += p.r, g += p.g, b += p.b;
        }
      constexpr unsigned n = kCellWidth * kCellHeight;
      means_[row * kCols + col] = {static_cast<uint8_t>(r / n), static_cast<uint8_t>(g / n),
                                   static_cast<uint8_t>(b / n)};
    }
  }
  if (uniform) {  // a blank layer needs no symbols
    for (int i = 0; i < kCols * kRows; ++i) cells_[i] = TermCell{" ", means_[i], means_[i]};
    return;
  }
  chafa_canvas_draw_all_pixels(chafa_->canvas, CHAFA_PIXEL_RGB8, reinterpret_cast<const guint8*>(image.pixels.data()),
                               kScreenWidth, kScreenHeight, kScreenWidth * 3);
  for (int row = 0; row < kRows; ++row) {
    for (int col = 0; col < kCols; ++col) {
      gunichar c = chafa_canvas_get_char_at(chafa_->canvas, col, row);
      gint fg = 0, bg = 0;
      chafa_canvas_get_colors_at(chafa_->canvas, col, row, &fg, &bg);
      char utf8[8] = {};
      g_unichar_to_utf8(c, utf8);
      auto rgb = [](gint v) {
        return Rgb{static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
      };
      TermCell& cell = cells_[row * kCols + col];
      cell.text = utf8;
      cell.fg = fg < 0 ? means_[row * kCols + col] : rgb(fg);
      cell.bg = bg < 0 ? means_[row * kCols + col] : rgb(bg);
      if (cell.text == " ") cell.fg = cell.bg;
    }
  }
}

TermFrame BuildFrame(const pc98::DisplayState& display, GraphicCells& graphics) {
  Image layer;
  DrawGraphicLayer(display, layer);
  graphics.Update(layer);
  TermFrame frame;
  frame.cells = graphics.cells();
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
        std::string text = pc98::CellText(code);
        int cells = 1;
        if (decoded.form == pc98::CellForm::LeftHalf) {
          // Both halves must be there to draw the character in two columns.
          uint16_t next = col + 1 < kCols ? pc98::PeekWord(pc98::kTextCodeSegment, offset + 2) : 0;
          if (next == (code | 0x8000)) cells = 2;
          else text.assign(1, ' ');
        }
        if (text == " " && !reverse) continue;  // no glyph: the graphics show
        Rgb under = graphics.means()[row * kCols + col];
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
  frame.cursorShown = display.cursorShown && display.cursorOffset / 2 < kCols * kRows;
  frame.cursorCol = display.cursorOffset / 2 % kCols;
  frame.cursorRow = display.cursorOffset / 2 / kCols;
  frame.cursorShort = display.cursorTop >= 8;
  return frame;
}

std::string PaintFrame(const TermFrame* before, const TermFrame& after, int top, int left, ColourDepth depth) {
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
      TermPen cellPen = PenFor(cell.fg, cell.bg, Legible(cell.text), depth);
      if (!penKnown || pen != cellPen) {
        out += "\x1b[";
        if (!penKnown || pen.fg != cellPen.fg) AppendSgrColour(out, true, cellPen.fg, depth);
        if (!penKnown || pen.bg != cellPen.bg) {
          if (!penKnown || pen.fg != cellPen.fg) out += ';';
          AppendSgrColour(out, false, cellPen.bg, depth);
        }
        out += 'm';
        penKnown = true;
        pen = cellPen;
      }
      out += cell.text;
      atRow = row;
      atCol = col + (wide ? 2 : 1);
      if (wide) ++col;
    }
  }
  bool cursorChanged = !before || before->cursorShown != after.cursorShown ||
                       before->cursorShort != after.cursorShort;
  if (after.cursorShown) {
    if (cursorChanged) out += after.cursorShort ? "\x1b[3 q\x1b[?25h" : "\x1b[1 q\x1b[?25h";
    if (cursorChanged || !out.empty() || before->cursorCol != after.cursorCol ||
        before->cursorRow != after.cursorRow) {
      out += "\x1b[";
      AppendNumber(out, top + after.cursorRow);
      out += ';';
      AppendNumber(out, left + after.cursorCol);
      out += 'H';
    }
  } else if (cursorChanged) {
    out += "\x1b[?25l";
  }
  return out;
}

}  // namespace host
