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

// The text rows that differ, and how many runs of them there are.
struct Changed {
  int rows = 0, runs = 0;
};
Changed ChangedRows(const Image& a, const Image& b) {
  Changed changed;
  bool previous = false;
  for (int row = 0; row < 25; ++row) {
    bool same = true;
    for (int y = row * 16; y < row * 16 + 16; ++y)
      for (int x = 0; x < kScreenWidth; ++x) same = same && a.at(x, y) == b.at(x, y);
    changed.rows += !same;
    changed.runs += !same && !previous;
    previous = !same;
  }
  return changed;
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
  struct Case {
    PixelProtocol protocol;
    bool cells16;
    const char* name;
  };
  const Case cases[] = {{PixelProtocol::Sixel, false, "sixel"},
                        {PixelProtocol::Sixel, true, "sixel, cells 16 pixels high"},
                        {PixelProtocol::Kitty, false, "kitty"},
                        {PixelProtocol::Iterm2, false, "iTerm2"}};
  // Images a change sends: the whole picture, each run of changed rows,
  // or each changed row.
  auto images = [](const Case& c, Changed changed) {
    return c.protocol != PixelProtocol::Sixel ? changed.rows : c.cells16 ? changed.runs : 1;
  };
  for (bool textLook : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(textLook ? "text look, " : "graphic look, ") + c.name);
      Image first = MainScreen(textLook);
      PixelTerminal terminal(3, 2);  // the screen centred in a larger terminal
      ASSERT_EQ(terminal.Feed(PaintPixels(c.protocol, nullptr, first, 3, 2, c.cells16)), "");
      EXPECT_EQ(Difference(terminal, Shown(c.protocol, first)), "");
      EXPECT_EQ(terminal.images(), c.protocol == PixelProtocol::Sixel ? 1 : 25);

      // One preview row: the name of the entry.
      SetField(2, "\x8e\x52\x93\x63 \x91\xbe\x98\x59");
      ShowRecordPreview();
      Image named = Composite();
      ASSERT_NE(ChangedRows(first, named).rows, 0);
      int before = terminal.images();
      ASSERT_EQ(terminal.Feed(PaintPixels(c.protocol, &first, named, 3, 2, c.cells16)), "");
      EXPECT_EQ(Difference(terminal, Shown(c.protocol, named)), "");
      EXPECT_EQ(terminal.images() - before, images(c, ChangedRows(first, named)));

      // A change in two places (two runs of rows), with the hardware
      // cursor, which is part of the image.
      SetField(7, "memo");
      ShowRecordPreview();
      pc98::Display().cursorShown = true;
      pc98::Display().cursorOffset = (10 * 80 + 40) * 2;
      pc98::Display().cursorTop = 0, pc98::Display().cursorBottom = 15;
      Image cursor = Composite();
      ASSERT_GE(ChangedRows(named, cursor).runs, 2);
      before = terminal.images();
      ASSERT_EQ(terminal.Feed(PaintPixels(c.protocol, &named, cursor, 3, 2, c.cells16)), "");
      EXPECT_EQ(Difference(terminal, Shown(c.protocol, cursor)), "");
      EXPECT_EQ(terminal.images() - before, images(c, ChangedRows(named, cursor)));
      EXPECT_EQ(cursor.at(40 * 8 + 3, 10 * 16 + 8), (Rgb{255, 255, 255}));

      EXPECT_EQ(PaintPixels(c.protocol, &cursor, cursor, 3, 2, c.cells16), "");  // nothing changed: nothing sent
    }
  }
}

}  // namespace
}  // namespace host
