// What a terminal shows of a screen in the graphic look, as a PNG: the
// symbol cells drawn back to pixels by their geometry, the text cells in
// the machine's own font in the colours the terminal gives them.
// terminal_picture FILE.png [--colours=truecolor|256|16|8|linux|none]
//                           [--screen=main|change-drive|message-box]
// (the README's docs/terminal-graphic.png: the main screen in 24 bits).
#include <clocale>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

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

std::optional<host::ColourDepth> DepthNamed(std::string_view name) {
  struct Named {
    const char* name;
    host::ColourDepth depth;
  };
  static constexpr Named kDepths[] = {
      {"truecolor", host::ColourDepth::TrueColour}, {"256", host::ColourDepth::Colours256},
      {"16", host::ColourDepth::Colours16},         {"8", host::ColourDepth::Colours8},
      {"linux", host::ColourDepth::LinuxConsole},   {"none", host::ColourDepth::None}};
  for (const Named& d : kDepths)
    if (name == d.name) return d.depth;
  return std::nullopt;
}

std::optional<host::ProgramScreen> ScreenNamed(std::string_view name) {
  if (name == "main") return host::ProgramScreen::Main;
  if (name == "change-drive") return host::ProgramScreen::ChangeDrive;
  if (name == "message-box") return host::ProgramScreen::MessageBox;
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<host::ColourDepth> depth = host::ColourDepth::TrueColour;
  std::optional<host::ProgramScreen> screen = host::ProgramScreen::Main;
  bool usage = argc < 2;
  for (int i = 2; i < argc && !usage; ++i) {
    std::string_view arg = argv[i];
    if (arg.starts_with("--colours=")) depth = DepthNamed(arg.substr(10));
    else if (arg.starts_with("--screen=")) screen = ScreenNamed(arg.substr(9));
    else usage = true;
    usage = usage || !depth || !screen;
  }
  if (usage) {
    std::fprintf(stderr,
                 "usage: terminal_picture FILE.png [--colours=truecolor|256|16|8|linux|none] "
                 "[--screen=main|change-drive|message-box]\n");
    return 2;
  }
  std::setlocale(LC_ALL, "C.UTF-8");
  std::string error;
  host::ShowProgramScreen(*screen, [&] {
    host::GraphicCells graphics;
    host::TermFrame frame = host::BuildFrame(pc98::Display(), graphics);
    for (host::TermCell& cell : frame.cells)
      if (!cell.text.empty()) cell = host::ShownCell(cell, *depth);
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
