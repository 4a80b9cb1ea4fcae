#include "pc98/memory.h"

#include <sys/mman.h>

#include <algorithm>
#include <array>

#include "pc98/display.h"

namespace pc98 {
namespace {

alignas(4096) std::array<uint8_t, kMemorySize> memory{};  // page-aligned: see ResetMemory

constexpr uint32_t kPatternWindow = uint32_t{kPatternWindowSegment} << 4;

// A store into a plane: one plane as addressed, or through the charger into
// every plane it leaves enabled.
void StorePlane(int plane, uint16_t offset, uint8_t value) {
  DisplayState& d = Display();
  auto& page = d.pages[d.drawPage & 1];
  if (!(d.chargerMode & 0x80)) {
    page[static_cast<size_t>(plane)][offset] = value;
    return;
  }
  for (size_t p = 0; p < kPlaneCount; ++p) {
    if (d.chargerMode & (1u << p)) continue;
    uint8_t& byte = page[p][offset];
    if (d.chargerMode & 0x40)
      byte = static_cast<uint8_t>((byte & ~value) | (d.tiles[p] & value));
    else
      byte = d.tiles[p];
  }
}

}  // namespace

uint8_t Peek(uint16_t segment, uint16_t offset) {
  uint32_t linear = Linear(segment, offset);
  uint16_t planeOffset = 0;
  int plane = PlaneAt(linear, planeOffset);
  if (plane >= 0) {
    DisplayState& d = Display();
    return d.pages[d.drawPage & 1][static_cast<size_t>(plane)][planeOffset];
  }
  if (linear >= kPatternWindow && linear < kPatternWindow + 32 &&
      (memory[kPatternWindowByte] & 0x40)) {
    uint32_t i = linear - kPatternWindow;
    return PatternByte(static_cast<int>(i / 2), i % 2 == 0);
  }
  return memory[linear];
}

void Poke(uint16_t segment, uint16_t offset, uint8_t value) {
  uint32_t linear = Linear(segment, offset);
  uint16_t planeOffset = 0;
  int plane = PlaneAt(linear, planeOffset);
  if (plane >= 0)
    StorePlane(plane, planeOffset, value);
  else
    memory[linear] = value;
}

uint16_t PeekWord(uint16_t segment, uint16_t offset) {
  return static_cast<uint16_t>(Peek(segment, offset) |
                               Peek(segment, static_cast<uint16_t>(offset + 1)) << 8);
}

void PokeWord(uint16_t segment, uint16_t offset, uint16_t value) {
  Poke(segment, offset, static_cast<uint8_t>(value));
  Poke(segment, static_cast<uint16_t>(offset + 1), static_cast<uint8_t>(value >> 8));
}

uint8_t* Far(uint16_t segment, uint16_t offset) { return memory.data() + Linear(segment, offset); }

void ResetMemory() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  // The host gives the pages back zeroed on their next use: a new
  // machine's memory is not written through, and a batch conversion
  // uses few of its 256 pages.
  if (madvise(memory.data(), memory.size(), MADV_DONTNEED) == 0) return;
#endif
  std::fill(memory.begin(), memory.end(), uint8_t{0});
}

}  // namespace pc98
