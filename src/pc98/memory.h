// The PC-9801's 1 MiB address space, reached by segment:offset.
#pragma once

#include <cstdint>

namespace pc98 {

constexpr uint32_t kMemorySize = 1u << 20;

// Real-mode address: segment * 16 + offset, wrapping at 1 MiB as the 8086 does.
constexpr uint32_t Linear(uint16_t segment, uint16_t offset) {
  return ((uint32_t{segment} << 4) + offset) & (kMemorySize - 1);
}

// The graphic plane segments (A800h, B000h, B800h, E000h, 32000 bytes each)
// reach the page selected for drawing, stores through the graphic charger
// when it is on; A400:0000 to 001F is the character generator's pattern
// window while bit 6 of 0000:054D is set. Everything else is plain memory.
uint8_t Peek(uint16_t segment, uint16_t offset);
void Poke(uint16_t segment, uint16_t offset, uint8_t value);
// Words are little-endian, as on the 8086.
uint16_t PeekWord(uint16_t segment, uint16_t offset);
void PokeWord(uint16_t segment, uint16_t offset, uint16_t value);

// Direct access to plain memory for block moves (DOS reads into a buffer);
// never the graphic planes.
// The caller keeps the block inside the 1 MiB.
uint8_t* Far(uint16_t segment, uint16_t offset);

// Power-on state: all memory zero.
void ResetMemory();

}  // namespace pc98
