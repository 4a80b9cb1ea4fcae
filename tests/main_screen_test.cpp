// The main screen as a headless run snapshots it: texts, colours and the
// graphic plane of both looks and both directions.
#include <gtest/gtest.h>

#include "support/kxcv_run.h"
#include "support/png_file.h"
#include "support/screen_text.h"
#include "support/temp_dir.h"

namespace {

struct Shot {
  KxcvResult run;
  ScreenText text;
  ScreenAttrs attrs;
  RgbImage image;
};

Shot Snapshot(const TempDir& dir, std::vector<std::string> programArgs) {
  KxcvRun run{dir.path(), {"--display=headless", "--keys=@text:t.txt @attrs:a.txt @png:p.png Q"}, {}, ""};
  run.args.insert(run.args.end(), programArgs.begin(), programArgs.end());
  Shot shot;
  shot.run = RunKxcv(run);
  shot.text = ParseTextSnapshot(dir.Read("t.txt"));
  shot.attrs = ParseAttrsSnapshot(dir.Read("a.txt"));
  shot.image = ReadPng(dir / "p.png");
  return shot;
}

// The picked colours of a default start, from the start-up dump.
struct Colours {
  int text, mark, head, value;
};
Colours DefaultColours(const TempDir& dir) {
  KxcvResult r = RunKxcv({dir.path(), {"--dump-startup"}, {}, ""});
  return {std::stoi(DumpValue(r.out, "TextColor")), std::stoi(DumpValue(r.out, "MarkColor")),
          std::stoi(DumpValue(r.out, "HeadColor")), std::stoi(DumpValue(r.out, "ValueColor"))};
}

int Attr(int colour, bool reverse = false) { return colour * 32 + 1 + (reverse ? 4 : 0); }

void ExpectText(const Shot& s, int col, int row, const std::string& text) {
  int cells = static_cast<int>(ParseTextSnapshot(text).rows.at(0).size());
  EXPECT_EQ(s.text.At(col, row, cells), text) << "(" << col << ", " << row << ")";
}

void ExpectAttrs(const Shot& s, int col1, int col2, int row, int attr) {
  for (int col = col1; col <= col2; ++col)
    EXPECT_EQ(s.attrs.At(col, row), attr) << "(" << col << ", " << row << ")";
}

// The zones whose texts are the same in both looks.
void ExpectCommonTexts(const Shot& s, const std::string& input, const std::string& output) {
  ExpectText(s, 8, 3, "CSV to VEz");
  ExpectText(s, 8, 5, "K");  // the hot letter over the first letter
  ExpectText(s, 9, 5, "Ez to CSV");
  ExpectText(s, 2, 7, "CSV File Covertor");
  ExpectText(s, 8, 8, "for RUzevorar");
  ExpectText(s, 24, 6, " input");
  ExpectText(s, 24, 8, "output");
  ExpectText(s, 32, 6, input);
  ExpectText(s, 32, 8, output);
  ExpectText(s, 6, 10, "Edit sequence");
  const char* labels[] = {"Read", "Name", "Post", "Tel1", "Tel2", "Addr", "Note", "Null"};
  for (int c = 1; c <= 8; ++c) ExpectText(s, 7 * c + 16, 10, labels[c - 1]);
  const char* positions[] = {"1st", "2nd", "3rd", "4th", "5th", "6th", "7th"};
  for (int p = 1; p <= 7; ++p) {
    ExpectText(s, 6, 2 * p + 10, positions[p - 1]);
    ExpectText(s, 14, 2 * p + 10, labels[p - 1]);        // the default sequence
    ExpectText(s, 23, 2 * p + 10, std::string(57, ' '));  // no preview yet
  }
}

void ExpectCommandLabels(const Shot& s, int row, const Colours& c) {
  ExpectText(s, 37, row, "Quit");
  ExpectText(s, 46, row, "eXec");
  ExpectText(s, 52, row, "f1 Mode");
  ExpectText(s, 61, row, "f2 File");
  ExpectText(s, 70, row, "f3 Edit");
  ExpectAttrs(s, 52, 53, row, Attr(c.mark));
  ExpectAttrs(s, 37, 37, row, Attr(c.head));
  ExpectAttrs(s, 38, 40, row, Attr(c.text));
  if (row == 3) {
    // The menu waits with eXec highlighted: in the text look its label is
    // marked in reversed red and its frame has curved corners in MarkColor.
    ExpectAttrs(s, 43, 49, row, Attr(2, true));
    ExpectText(s, 42, 2, "\u256D");
    ExpectAttrs(s, 42, 42, 2, Attr(c.mark));
    ExpectText(s, 33, 2, "\u250C");
  } else {
    ExpectAttrs(s, 47, 47, row, Attr(c.head));  // the X of eXec
  }
  ExpectAttrs(s, 55, 55, row, Attr(c.head));
  ExpectAttrs(s, 56, 58, row, Attr(c.text));
}

TEST(MainScreen, TextLookZones) {
  TempDir dir;
  dir.Write("KXmadd.DAT", "");  // an input: the menu, not the file dialog, waits first
  dir.Write("KXmadd.K3", "");
  Colours c = DefaultColours(dir);
  for (int mode : {0, 1}) {
    Shot s = Snapshot(dir, {"/G", "/M" + std::to_string(mode)});
    ASSERT_EQ(s.run.exitCode, 255) << s.run.err;
    ASSERT_EQ(s.text.rows.size(), 25u);
    ExpectCommonTexts(s, mode ? "A:\\KXmadd.DAT" : "A:\\KXmadd.K3", mode ? "A:\\KXmadd.K3" : "A:\\KXmadd.DAT");
    // Title bar: the title in reversed cyan, a white bar with gaps at 3 and 78.
    ExpectText(s, 4, 1, "\uFF2B\uFF38\uFF43\uFF56");
    ExpectText(s, 41, 1, "Ver 1.04");
    ExpectAttrs(s, 1, 2, 1, Attr(7, true));
    ExpectAttrs(s, 3, 3, 1, 0xE1);
    ExpectAttrs(s, 4, 11, 1, Attr(5, true));
    ExpectAttrs(s, 12, 77, 1, Attr(7, true));
    ExpectAttrs(s, 78, 78, 1, 0xE1);
    ExpectAttrs(s, 79, 80, 1, Attr(7, true));
    // Frames of box-drawing characters.
    ExpectText(s, 1, 2, "\u250C");
    ExpectText(s, 21, 2, "\u2510");
    ExpectText(s, 1, 4, "\u251C");
    ExpectText(s, 1, 25, "\u2514");
    ExpectText(s, 80, 25, "\u2518");
    ExpectText(s, 31, 5, "\u252C");
    ExpectText(s, 31, 7, "\u253C");
    ExpectText(s, 31, 9, "\u2534");
    ExpectText(s, 3, 3, "\uFF9B\uFF9B");
    ExpectText(s, 33, 2, "\u250C");
    ExpectText(s, 41, 4, "\u2518");
    ExpectCommandLabels(s, 3, c);
    // The direction panel: the selected line reversed in MarkColor, the
    // other plain with its hot letter.
    int selected = mode ? 5 : 3, other = mode ? 3 : 5;
    ExpectAttrs(s, 2, 20, selected, Attr(c.mark, true));
    ExpectAttrs(s, 2, 7, other, Attr(c.text));
    ExpectAttrs(s, 8, 8, other, Attr(c.head));
    ExpectAttrs(s, 9, 20, other, Attr(c.text));
    ExpectAttrs(s, 32, 43, 6, Attr(c.value));
    // The field-name row: a reversed bar, each label's cells in TextColor.
    ExpectAttrs(s, 1, 21, 10, Attr(c.head, true));
    ExpectAttrs(s, 22, 27, 10, Attr(c.text, true));
    ExpectAttrs(s, 71, 76, 10, Attr(c.text, true));
    ExpectAttrs(s, 77, 80, 10, Attr(c.head, true));
    // The position rows, none marked.
    for (int p = 1; p <= 7; ++p) {
      ExpectAttrs(s, 2, 13, 2 * p + 10, Attr(c.text));
      ExpectAttrs(s, 14, 17, 2 * p + 10, Attr(c.value));
    }
    // Nothing on the graphic plane.
    EXPECT_EQ(s.image.at(200, 40), (RgbImage::Pixel{0, 0, 0}));
  }
}

TEST(MainScreen, GraphicLookZones) {
  TempDir dir;
  dir.Write("KXmadd.DAT", "");  // an input: the menu, not the file dialog, waits first
  Colours c = DefaultColours(dir);
  Shot s = Snapshot(dir, {});
  ASSERT_EQ(s.run.exitCode, 255) << s.run.err;
  ExpectCommonTexts(s, "A:\\KXmadd.DAT", "A:\\KXmadd.K3");
  ExpectText(s, 1, 1, std::string(39, ' '));  // the title is on the graphic plane
  ExpectText(s, 40, 1, "Ver 1.04");
  ExpectAttrs(s, 40, 47, 1, Attr(c.text));
  ExpectText(s, 1, 2, " ");  // no box-drawing frames
  ExpectText(s, 3, 3, "  ");
  ExpectCommandLabels(s, 4, c);
  ExpectText(s, 37, 3, "    ");
  ExpectAttrs(s, 8, 8, 3, Attr(c.head));
  ExpectAttrs(s, 9, 17, 3, Attr(c.text));
  ExpectAttrs(s, 6, 18, 10, Attr(c.head));
  ExpectAttrs(s, 32, 44, 6, Attr(c.value));  // A:\\KXmadd.DAT
}

const RgbImage::Pixel kLit{255, 136, 136}, kDark{0, 255, 0}, kShadow{0, 0, 0}, kTitle{0, 238, 238},
    kLight{187, 187, 187}, kDarkEdge{51, 51, 51};

TEST(MainScreen, GraphicLookPixels) {
  TempDir dir;
  dir.Write("KXmadd.DAT", "");  // an input: the menu, not the file dialog, waits first
  for (int mode : {0, 1}) {
    Shot s = Snapshot(dir, {"/M" + std::to_string(mode)});
    ASSERT_TRUE(s.image.ok()) << s.run.err;
    ASSERT_EQ(s.image.width, 640);
    ASSERT_EQ(s.image.height, 400);
    EXPECT_EQ(s.image.at(200, 40), (RgbImage::Pixel{102, 102, 102}));  // background level 6
    // The lamps of the two directions (cell column 5, rows 3 and 5).
    EXPECT_EQ(s.image.at(38, 39), mode ? kDark : kLit) << mode;
    EXPECT_EQ(s.image.at(38, 71), mode ? kLit : kDark) << mode;
    EXPECT_EQ(s.image.at(22, 183), kDark);  // position 1, not marked
    // The direction panel is sunken, the command bar raised.
    EXPECT_EQ(s.image.at(80, 22), kDarkEdge);
    EXPECT_EQ(s.image.at(80, 90), kLight);
    EXPECT_EQ(s.image.at(5, 50), kDarkEdge);
    EXPECT_EQ(s.image.at(163, 50), kLight);
    EXPECT_EQ(s.image.at(400, 22), kLight);
    EXPECT_EQ(s.image.at(400, 74), kDarkEdge);
  }
}

TEST(MainScreen, TitleHasItsShadowBelowRight) {
  TempDir dir;
  dir.Write("KXmadd.DAT", "");  // an input: the menu, not the file dialog, waits first
  Shot s = Snapshot(dir, {});
  ASSERT_TRUE(s.image.ok()) << s.run.err;
  int titleRight = -1, titleBottom = -1, shadowRight = -1, shadowBottom = -1;
  for (int y = 1; y < 16; ++y)
    for (int x = 20; x < 100; ++x) {
      if (s.image.at(x, y) == kTitle) titleRight = std::max(titleRight, x), titleBottom = std::max(titleBottom, y);
      if (s.image.at(x, y) == kShadow) shadowRight = std::max(shadowRight, x), shadowBottom = std::max(shadowBottom, y);
    }
  ASSERT_GT(titleRight, 0);
  ASSERT_GT(shadowRight, 0);
  EXPECT_EQ(shadowRight, titleRight + 3);
  EXPECT_TRUE(shadowBottom == titleBottom + 2 || shadowBottom == 15) << shadowBottom << " " << titleBottom;
  Shot text = Snapshot(dir, {"/G"});
  int cyan = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 640; ++x) cyan += text.image.at(x, y) == kTitle;
  EXPECT_EQ(cyan, 0);
}

TEST(MainScreen, BackgroundFromTheSettings) {
  TempDir dir;
  dir.Write("KXmadd.DAT", "");  // an input: the menu, not the file dialog, waits first
  dir.Write("KX.def", "BACK_COLOR_R 15\r\nBACK_COLOR_G 0\r\nBACK_COLOR_B 3\r\n");
  Shot s = Snapshot(dir, {});
  ASSERT_TRUE(s.image.ok()) << s.run.err;
  EXPECT_EQ(s.image.at(200, 40), (RgbImage::Pixel{255, 0, 51}));
  EXPECT_EQ(s.image.at(638, 398), (RgbImage::Pixel{255, 0, 51}));
}

}  // namespace
