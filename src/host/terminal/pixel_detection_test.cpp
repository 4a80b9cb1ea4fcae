#include "host/terminal/pixel_detection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace host {
namespace {

constexpr const char* kSixelAnswer = "\x1b[?62;4;6;22c";
constexpr const char* kPlainAnswer = "\x1b[?62;1;6;22c";

TEST(PixelDetection, AutoPicksWhatTheTerminalOffers) {
  struct Case {
    std::vector<std::string> environment;
    const char* answer;
    std::optional<PixelProtocol> expected;
  };
  const Case cases[] = {
      {{"TERM=xterm-256color"}, "", std::nullopt},  // no answer: unsure
      {{"TERM=xterm-256color"}, kPlainAnswer, std::nullopt},
      {{"TERM=xterm-256color"}, kSixelAnswer, PixelProtocol::Sixel},
      {{"TERM=xterm-256color", "TMUX=/tmp/tmux-1/default,1,0"}, kSixelAnswer, std::nullopt},
      {{"TERM=tmux-256color"}, kSixelAnswer, std::nullopt},
      {{"TERM=screen-256color"}, kSixelAnswer, std::nullopt},
      {{"TERM=xterm-256color", "STY=1.pts-0.host"}, kSixelAnswer, std::nullopt},
      {{"TERM=xterm-kitty"}, "", PixelProtocol::Kitty},
      {{"TERM=xterm-256color", "TERM_PROGRAM=iTerm.app"}, "", PixelProtocol::Iterm2},
      {{"TERM=foot"}, "", PixelProtocol::Sixel},
      {{"TERM=xterm-kitty", "TMUX=/tmp/tmux-1/default,1,0"}, "", std::nullopt},
      {{"TERM=linux"}, "", std::nullopt},
      {{}, "", std::nullopt},
  };
  for (const Case& c : cases) {
    std::vector<char*> environment;
    std::vector<std::string> copies = c.environment;
    for (std::string& v : copies) environment.push_back(v.data());
    environment.push_back(nullptr);
    TerminalOffer offer = OfferOfEnvironment(environment.data());
    EXPECT_EQ(ChoosePixels(Pixels::Auto, offer, c.answer), c.expected)
        << (c.environment.empty() ? "" : c.environment.back()) << " " << c.answer + 1;
  }
}

TEST(PixelDetection, SixelOnlyWhereThePictureHasRoom) {
  struct Case {
    int cols, rows, xPixels, yPixels;
    bool room;
  };
  const Case cases[] = {
      {80, 25, 0, 0, true},        // not told
      {80, 25, 640, 400, true},    // cells of 8 x 16
      {100, 30, 1000, 600, true},  // 10 x 20, the picture from cell (3, 11)
      {80, 25, 560, 350, false},   // 7 x 14
      {80, 26, 640, 416, true},    // one row more: the picture from row 1 still
      {80, 27, 640, 432, true},    // from row 2: rows 2 to 26 of 27
      {81, 25, 648, 400, true},
  };
  for (const Case& c : cases) {
    int top = (c.rows - 25) / 2 + 1, left = (c.cols - 80) / 2 + 1;
    EXPECT_EQ(SixelRoom(c.cols, c.rows, c.xPixels, c.yPixels, top, left), c.room) << c.xPixels << "x" << c.yPixels;
  }
  TerminalOffer cramped;
  cramped.sixelRoom = false;
  EXPECT_EQ(ChoosePixels(Pixels::Auto, cramped, kSixelAnswer), std::nullopt);
  cramped.sixel = true;
  EXPECT_EQ(ChoosePixels(Pixels::Auto, cramped, ""), std::nullopt);
  EXPECT_EQ(ChoosePixels(Pixels::Sixel, cramped, ""), PixelProtocol::Sixel);  // asked for: as asked
}

TEST(PixelDetection, AskedModesAreUsedAsTheyAre) {
  TerminalOffer tmux;
  tmux.multiplexer = true;
  TerminalOffer kitty;
  kitty.kitty = true;
  EXPECT_EQ(ChoosePixels(Pixels::Sixel, tmux, ""), PixelProtocol::Sixel);
  EXPECT_EQ(ChoosePixels(Pixels::Kitty, tmux, ""), PixelProtocol::Kitty);
  EXPECT_EQ(ChoosePixels(Pixels::Iterm2, tmux, ""), PixelProtocol::Iterm2);
  EXPECT_EQ(ChoosePixels(Pixels::Symbols, kitty, kSixelAnswer), std::nullopt);
}

TEST(PixelDetection, SixelIsAttributeFourOfTheAnswer) {
  struct Case {
    const char* answer;
    bool sixel;
  };
  const Case cases[] = {{"\x1b[?62;4;22c", true},  {"\x1b[?4c", true},       {"\x1b[?64;1;2;4c", true},
                        {"\x1b[?62;14;22c", false}, {"\x1b[?1;2c", false},   {"\x1b[?62;4", false},
                        {"", false},               {"\x1b[62;4c", false},    {"\x1b[?62;44c", false}};
  for (const Case& c : cases) EXPECT_EQ(AnswerOffersSixel(c.answer), c.sixel) << c.answer + 1;
}

}  // namespace
}  // namespace host
