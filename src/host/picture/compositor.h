// The machine's display as a 640 x 400 RGB image: the graphic page shown
// (or black), the text cells over it, the hardware cursor over them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "pc98/display.h"

namespace host {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 400;
constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

// Whether `count` pixels at `a` and at `b` are the same, compared as bytes
// (an Rgb has no padding): a frame compares whole bands of them.
inline bool SamePixels(const Rgb* a, const Rgb* b, size_t count) {
  static_assert(sizeof(Rgb) == 3);
  return std::memcmp(a, b, count * sizeof(Rgb)) == 0;
}

struct Image {
  std::vector<Rgb> pixels = std::vector<Rgb>(kScreenWidth * kScreenHeight);
  Rgb& at(int x, int y) { return pixels[y * kScreenWidth + x]; }
  const Rgb& at(int x, int y) const { return pixels[y * kScreenWidth + x]; }
};

// The colour of a palette index on the graphic screen: analogue levels L
// as L x 17; in the 8-colour digital mode the digital registers.
Rgb GraphicColour(const pc98::DisplayState& display, uint8_t index);
// The colour of a text attribute's colour bits (5 blue, 6 red, 7 green).
Rgb TextColour(uint8_t attr);

// The graphic page shown in its palette, or black when the graphic
// display is off.
void DrawGraphicLayer(const pc98::DisplayState& display, Image& image);
// The same for `count` lines from line `first` only, the others left as
// they are.
void DrawGraphicLines(const pc98::DisplayState& display, Image& image, int first, int count);
// Text cells (from text VRAM) and the cursor over whatever `image` holds.
void DrawTextLayer(const pc98::DisplayState& display, Image& image);

Image Composite();

}  // namespace host
