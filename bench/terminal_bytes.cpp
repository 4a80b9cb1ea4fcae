// What the terminal frontend writes for the main screen: the bytes of the
// first screen and of a one-row change of the record preview (one field
// changed), as symbols or (--pixels=sixel|kitty|iterm2) as images; how
// much of the graphic look the symbols keep on three screens; and the time
// to composite the screen and encode a PNG.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/app_state.h"
#include "app/main_screen.h"
#include "app/record_preview.h"
#include "host/picture/compositor.h"
#include "host/snapshots/snapshots.h"
#include "host/terminal/cell_symbols.h"
#include "host/terminal/pixel_painter.h"
#include "host/terminal/kept_structure.h"
#include "host/terminal/program_screens.h"
#include "host/terminal/symbol_raster.h"
#include "host/terminal/terminal_frame.h"
#include "pc98/display.h"

namespace {

using Clock = std::chrono::steady_clock;

void SetField(int code, const char* sjis) {
  char* field = FieldOf(App.Record, static_cast<FieldCode>(code));
  std::strncpy(field, sjis, kFieldBytes);
}

double Millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void Report(const char* what, const std::string& bytes) {
  std::printf("%-44s %7zu bytes\n", what, bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "C.UTF-8");
  bool textLook = false;
  std::optional<host::PixelProtocol> pixels;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "/G") == 0) textLook = true;
    else if (std::strcmp(argv[i], "--pixels=sixel") == 0) pixels = host::PixelProtocol::Sixel;
    else if (std::strcmp(argv[i], "--pixels=kitty") == 0) pixels = host::PixelProtocol::Kitty;
    else if (std::strcmp(argv[i], "--pixels=iterm2") == 0) pixels = host::PixelProtocol::Iterm2;
  }
  host::StartProgram(textLook);
  DrawMainScreen();
  std::printf("main screen, %s look\n", textLook ? "text" : "graphic");

  const char* values[] = {"\x82\xe2\x82\xdc\x82\xbe \x82\xbd\x82\xeb\x82\xa4", "\x8e\x52\x93\x63 \x91\xbe\x98\x59",
                          "100-0001", "03-1234-5678", "090-1234-5678",
                          "\x93\x8c\x8b\x9e\x93\x73\x90\xe7\x91\xe3\x93\x63\x8b\xe6 1-1", "memo"};
  if (pixels) {
    static const char* const kNames[] = {"sixel", "kitty", "iTerm2"};
    std::printf("%s images:\n", kNames[static_cast<int>(*pixels)]);
    App.Record = AddressRecord{};
    ShowRecordPreview();
    host::Image first = host::Composite();
    Report("  first screen", host::PaintPixels(*pixels, nullptr, first, 1, 1));
    for (int code = 1; code <= 7; ++code) SetField(code, values[code - 1]);
    ShowRecordPreview();
    host::Image filled = host::Composite();
    Report("  preview of a whole entry (7 rows)", host::PaintPixels(*pixels, &first, filled, 1, 1));
    SetField(2, "\x8d\xb2\x93\xa1 \x89\xd4\x8e\x71");  // the name changes
    ShowRecordPreview();
    host::Image changed = host::Composite();
    Report("  one preview row changed", host::PaintPixels(*pixels, &filled, changed, 1, 1));
    if (*pixels == host::PixelProtocol::Sixel)
      Report("  the same, cells 16 pixels high (bands)", host::PaintPixels(*pixels, &filled, changed, 1, 1, true));
    auto t0 = Clock::now();
    for (int i = 0; i < 10; ++i) host::PaintPixels(*pixels, nullptr, changed, 1, 1);
    std::printf("  first screen encoded in                 %8.2f ms\n", Millis(Clock::now() - t0) / 10);
    return 0;
  }

  struct Depth {
    host::ColourDepth depth;
    const char* name;
  };
  for (auto [depth, name] : {Depth{host::ColourDepth::TrueColour, "truecolor"},
                             Depth{host::ColourDepth::Colours256, "256 colours"},
                             Depth{host::ColourDepth::Colours16, "16 colours"},
                             Depth{host::ColourDepth::Colours8, "8 colours"},
                             Depth{host::ColourDepth::LinuxConsole, "Linux console"},
                             Depth{host::ColourDepth::None, "no colours"}}) {
    std::printf("%s:\n", name);
    App.Record = AddressRecord{};  // as drawn: no preview yet
    ShowRecordPreview();
    host::GraphicCells graphics;
    host::TermFrame first = host::BuildFrame(pc98::Display(), graphics);
    Report("  first screen", host::PaintFrame(nullptr, first, 1, 1, depth));

    for (int code = 1; code <= 7; ++code) SetField(code, values[code - 1]);
    ShowRecordPreview();
    host::TermFrame filled = host::BuildFrame(pc98::Display(), graphics);
    Report("  preview of a whole entry (7 rows)", host::PaintFrame(&first, filled, 1, 1, depth));

    SetField(2, "\x8d\xb2\x93\xa1 \x89\xd4\x8e\x71");  // the name changes
    ShowRecordPreview();
    host::TermFrame changed = host::BuildFrame(pc98::Display(), graphics);
    Report("  one preview row changed", host::PaintFrame(&filled, changed, 1, 1, depth));
    Report("  nothing changed", host::PaintFrame(&changed, changed, 1, 1, depth));
  }

  std::printf("kept structure, blank cells with a frame, bevel, rule or lamp:\n");
  for (host::ProgramScreen screen : host::kProgramScreens) {
    host::ShowProgramScreen(screen, [&] {
      host::Image graphic;
      host::DrawGraphicLayer(pc98::Display(), graphic);
      host::GraphicCells graphics;
      host::KeptStructure k = host::MeasureKeptStructure(
          graphic, host::Composite(), host::DrawSymbolFrame(host::BuildFrame(pc98::Display(), graphics)));
      std::printf("  %-24s %5.1f%% (%d of %d cells)\n", host::NameOf(screen), k.Percent(), k.kept, k.cells);
    });
  }

  const int rounds = 50;
  std::string path = "/tmp/kxcv-bench-" + std::to_string(getpid()) + ".png";
  Clock::duration composite{}, encode{}, frame{};
  for (int i = 0; i < rounds; ++i) {
    auto t0 = Clock::now();
    host::Image image = host::Composite();
    auto t1 = Clock::now();
    std::string error = host::WritePng(image, path);
    auto t2 = Clock::now();
    if (!error.empty()) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    host::GraphicCells graphics;  // fresh: every cell chosen again
    auto t3 = Clock::now();
    host::BuildFrame(pc98::Display(), graphics);
    auto t4 = Clock::now();
    composite += t1 - t0;
    encode += t2 - t1;
    frame += t4 - t3;
  }
  unlink(path.c_str());
  // The uncached frame's parts, each over the whole screen.
  Clock::duration layer{}, symbols{}, glyphs{};
  // The cells of distinct pixels, as a frame chooses symbols once for each.
  std::vector<std::pair<int, int>> distinct;
  {
    host::Image graphic;
    host::DrawGraphicLayer(pc98::Display(), graphic);
    std::set<std::string> seen;
    for (int row = 0; row < 25; ++row)
      for (int col = 0; col < 80; ++col) {
        std::string key;
        for (int y = 0; y < 16; ++y)
          key.append(reinterpret_cast<const char*>(&graphic.at(col * 8, row * 16 + y)), 8 * sizeof(host::Rgb));
        if (seen.insert(key).second) distinct.push_back({col, row});
      }
  }
  for (int i = 0; i < rounds; ++i) {
    auto t0 = Clock::now();
    host::Image graphic;
    host::DrawGraphicLayer(pc98::Display(), graphic);
    auto t1 = Clock::now();
    for (auto [col, row] : distinct) host::ChooseSymbol(graphic, col, row, host::SymbolSet::Full);
    auto t2 = Clock::now();
    host::FindPlaneGlyphs(graphic);
    auto t3 = Clock::now();
    layer += t1 - t0;
    symbols += t2 - t1;
    glyphs += t3 - t2;
  }
  std::printf("composite 640 x 400:                 %8.2f ms\n", Millis(composite) / rounds);
  std::printf("PNG encode and write:                %8.2f ms\n", Millis(encode) / rounds);
  std::printf("terminal frame, uncached:            %8.2f ms\n", Millis(frame) / rounds);
  std::printf("  graphic layer drawn:               %8.2f ms\n", Millis(layer) / rounds);
  std::printf("  symbols for %4zu distinct cells:    %8.2f ms\n", distinct.size(), Millis(symbols) / rounds);
  std::printf("  characters found on the layer:     %8.2f ms\n", Millis(glyphs) / rounds);
  return 0;
}
