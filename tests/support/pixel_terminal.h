// A small terminal for the tests of the pixel modes: it knows cursor
// positioning and the kitty, iTerm2 and sixel images, and keeps the
// 640 x 400 pixels of the screen area whose top-left cell it is told.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class PixelTerminal {
 public:
  PixelTerminal(int top, int left);

  // Takes bytes in; an error text when they hold something it does not
  // know (with `others`, other escape sequences and characters are passed
  // over, as in a whole program's output).
  std::string Feed(const std::string& bytes, bool others = false);

  // 3 bytes a pixel, row by row.
  const std::vector<uint8_t>& rgb() const { return rgb_; }
  int images() const { return images_; }

 private:
  std::string Place(const std::string& rgb, int width, int height);
  std::string Kitty(std::string_view body);
  std::string Iterm2(std::string_view body);
  std::string Sixel(std::string_view body);

  int top_, left_;
  int row_ = 1, col_ = 1;
  std::vector<uint8_t> rgb_;
  std::map<std::string, std::string> kitty_;
  std::string data_;
  int images_ = 0;
};

// The 8-bit level a sixel terminal shows for `v`: sixel colours are whole
// percents.
uint8_t SixelLevel(uint8_t v);
