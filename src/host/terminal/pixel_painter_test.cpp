#include "host/terminal/pixel_painter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/main_screen.h"
#include "app/program_entry.h"
#include "app/record_preview.h"
#include "app/startup_state.h"
#include "host/machine_setup.h"
#include "host/options.h"
#include "pc98/display.h"
#include "pc98/font.h"
#include "support/pixel_terminal.h"

namespace host {
namespace {

// What the terminal can show of an image: sixel colours are whole percents.
Image Shown(PixelProtocol protocol, Image image) {
  if (protocol != PixelProtocol::Sixel) return image;
  for (Rgb& p : image.pixels) p = {SixelLevel(p.r), SixelLevel(p.g), SixelLevel(p.b)};
  return image;
}

// The first pixel where the terminal differs from the image, or "" when
// none does.
std::string Difference(const PixelTerminal& terminal, const Image& image) {
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x) {
      const uint8_t* p = terminal.rgb().data() + (static_cast<size_t>(y) * kScreenWidth + x) * 3;
      if (!(Rgb{p[0], p[1], p[2]} == image.at(x, y)))
        return "first difference at " + std::to_string(x) + "," + std::to_string(y);
    }
  return "";
}

int ChangedRows(const Image& a, const Image& b) {
  int rows = 0;
  for (int row = 0; row < 25; ++row) {
    bool same = true;
    for (int y = row * 16; y < row * 16 + 16; ++y)
      for (int x = 0; x < kScreenWidth; ++x) same = same && a.at(x, y) == b.at(x, y);
    rows += !same;
  }
  return rows;
}

void SetField(int code, const char* sjis) {
  std::strncpy(FieldOf(App.Record, static_cast<FieldCode>(code)), sjis, kFieldBytes);
}

// The main screen as the program draws it, in the graphic look or the
// text look (/G).
Image MainScreen(bool textLook) {
  std::string error;
  pc98::LoadFont(error);
  char* environment[] = {nullptr};
  BootMachine(Options{}, "kxcv", environment);
  std::vector<std::string> args;
  if (textLook) args.push_back("/G");
  StartUp(args);
  FinishStartUpState(args);
  DrawMainScreen();
  App.Record = AddressRecord{};
  ShowRecordPreview();
  return Composite();
}

TEST(PixelPainter, TheTerminalShowsTheImageAfterTheFirstScreenAndAfterChanges) {
  const PixelProtocol protocols[] = {PixelProtocol::Sixel, PixelProtocol::Kitty, PixelProtocol::Iterm2};
  for (bool textLook : {false, true}) {
    for (PixelProtocol protocol : protocols) {
      SCOPED_TRACE(std::string(textLook ? "text look, " : "graphic look, ") + "protocol " +
                   std::to_string(static_cast<int>(protocol)));
      Image first = MainScreen(textLook);
      PixelTerminal terminal(3, 2);  // the screen centred in a larger terminal
      ASSERT_EQ(terminal.Feed(PaintPixels(protocol, nullptr, first, 3, 2)), "");
      EXPECT_EQ(Difference(terminal, Shown(protocol, first)), "");

      // One preview row: the name of the entry.
      SetField(2, "\x8e\x52\x93\x63 \x91\xbe\x98\x59");
      ShowRecordPreview();
      Image named = Composite();
      ASSERT_NE(ChangedRows(first, named), 0);
      int before = terminal.images();
      ASSERT_EQ(terminal.Feed(PaintPixels(protocol, &first, named, 3, 2)), "");
      EXPECT_EQ(Difference(terminal, Shown(protocol, named)), "");
      // kitty and iTerm2 send the changed rows only, sixel the whole image.
      EXPECT_EQ(terminal.images() - before, protocol == PixelProtocol::Sixel ? 1 : ChangedRows(first, named));

      // The hardware cursor is part of the image.
      pc98::Display().cursorShown = true;
      pc98::Display().cursorOffset = (10 * 80 + 40) * 2;
      pc98::Display().cursorTop = 0, pc98::Display().cursorBottom = 15;
      Image cursor = Composite();
      ASSERT_EQ(ChangedRows(named, cursor), 1);
      ASSERT_EQ(terminal.Feed(PaintPixels(protocol, &named, cursor, 3, 2)), "");
      EXPECT_EQ(Difference(terminal, Shown(protocol, cursor)), "");
      EXPECT_EQ(cursor.at(40 * 8 + 3, 10 * 16 + 8), (Rgb{255, 255, 255}));

      EXPECT_EQ(PaintPixels(protocol, &cursor, cursor, 3, 2), "");  // nothing changed: nothing sent
    }
  }
}

}  // namespace
}  // namespace host
