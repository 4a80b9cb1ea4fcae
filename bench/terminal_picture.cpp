// What a terminal shows of the main screen in the graphic look, as a PNG:
// the symbol cells drawn back to pixels by their geometry, the text cells
// in the machine's own font in the colours the terminal gives them.
// terminal_picture FILE.png (the README's docs/terminal-graphic.png).
#include <clocale>
#include <cstdio>
#include <string>

#include "host/picture/compositor.h"
#include "host/snapshots/snapshots.h"
#include "host/terminal/program_screens.h"
#include "host/terminal/symbol_raster.h"
#include "host/terminal/terminal_frame.h"
#include "pc98/display.h"
#include "pc98/font.h"
#include "pc98/memory.h"
#include "pc98/text_cell.h"

namespace {

// The font's 8 x 16 pattern of the text cell (col, row).
pc98::Pattern8 CellPattern(int col, int row) {
  uint16_t code = pc98::PeekWord(pc98::kTextCodeSegment, static_cast<uint16_t>((row * 80 + col) * 2));
  pc98::TextCellCode cell = pc98::DecodeCell(code);
  if (cell.form == pc98::CellForm::Byte) return pc98::BytePattern(cell.byte);
  pc98::Pattern8 rows{};
  if (cell.form == pc98::CellForm::Invalid) return rows;
  pc98::Pattern16 p = pc98::JisPattern(cell.j1, cell.j2);
  int half = cell.form == pc98::CellForm::RightHalf ? 1 : 0;
  for (int r = 0; r < 16; ++r) rows[r] = p[2 * r + half];
  return rows;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: terminal_picture FILE.png\n");
    return 2;
  }
  std::setlocale(LC_ALL, "C.UTF-8");
  std::string error;
  host::ShowProgramScreen(host::ProgramScreen::Main, [&] {
    host::GraphicCells graphics;
    host::TermFrame frame = host::BuildFrame(pc98::Display(), graphics);
    host::Image image;
    for (int row = 0; row < 25; ++row) {
      for (int col = 0; col < 80; ++col) {
        host::TermCell cell = frame.at(col, row);
        if (cell.text.empty()) cell = frame.at(col - 1, row);  // the right half of a wide character
        else if (host::DrawSymbolCell(cell, image, col, row)) continue;
        // A character drawn on the graphic layer: no text cell holds it.
        bool wide = col + 1 < 80 && frame.at(col + 1, row).text.empty();
        if (wide && pc98::PeekWord(pc98::kTextCodeSegment, static_cast<uint16_t>((row * 80 + col) * 2)) == 0x0020 &&
            host::DrawWideCharacter(cell, image, col, row)) {
          ++col;
          continue;
        }
        pc98::Pattern8 rows = CellPattern(col, row);
        for (int y = 0; y < host::kCellHeight; ++y)
          for (int x = 0; x < host::kCellWidth; ++x)
            image.at(col * host::kCellWidth + x, row * host::kCellHeight + y) =
                (rows[y] >> (7 - x)) & 1 ? cell.fg : cell.bg;
      }
    }
    error = host::WritePng(image, argv[1]);
  });
  if (!error.empty()) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  return 0;
}
