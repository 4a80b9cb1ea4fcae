#include "pc98/display.h"

#include <array>

#include "pc98/font.h"
#include "pc98/memory.h"

namespace pc98 {
namespace {

DisplayState display;

struct PlaneWindow {
  uint32_t base;
  int plane;
};
constexpr PlaneWindow kPlaneWindows[] = {
    {0xA8000, 0}, {0xB0000, 1}, {0xB8000, 2}, {0xE0000, 3}};

// The plane of each 32 KiB block of the memory, -1 for none: every window
// starts a block, and a block is found with a shift, not a search (the
// program clears a plane a byte at a time).
constexpr uint32_t kBlockShift = 15;
constexpr auto kBlockPlanes = [] {
  std::array<int8_t, (kMemorySize >> kBlockShift)> planes{};
  planes.fill(-1);
  for (const PlaneWindow& w : kPlaneWindows) planes[w.base >> kBlockShift] = static_cast<int8_t>(w.plane);
  return planes;
}();
static_assert(kPlaneBytes <= (1 << kBlockShift));

}  // namespace

DisplayState& Display() { return display; }

void ResetDisplay() {
  display = DisplayState{};
  Poke(0, kRasterLinesByte, 15);  // 16 raster lines a row in 25-line mode
  // Our machine has the charger, the fourth plane and the pattern window,
  // as the later PC-9801 models do.
  Poke(0, kGraphicFeatures, 0x06);
  Poke(0, kPatternWindowByte, 0x40);
  for (uint16_t i = 0; i < 5; ++i) Poke(0, static_cast<uint16_t>(kChargerModeCopy + i), 0);
}

int PlaneAt(uint32_t linear, uint16_t& offset) {
  uint32_t within = linear & ((1u << kBlockShift) - 1);
  int plane = linear < kMemorySize ? kBlockPlanes[linear >> kBlockShift] : -1;
  if (plane < 0 || within >= kPlaneBytes) return -1;
  offset = static_cast<uint16_t>(within);
  return plane;
}

uint8_t PatternByte(int row, bool left) {
  if (!display.cgPatternValid) {
    display.cgPattern = JisPattern(static_cast<uint8_t>(display.cgCode1 + 0x20), display.cgCode2);
    display.cgPatternValid = true;
  }
  return display.cgPattern[static_cast<size_t>((row & 15) * 2 + (left ? 0 : 1))];
}

}  // namespace pc98
