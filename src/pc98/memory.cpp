#include "pc98/memory.h"

#include <algorithm>
#include <array>

namespace pc98 {
namespace {
std::array<uint8_t, kMemorySize> memory{};
}

uint8_t Peek(uint16_t segment, uint16_t offset) { return memory[Linear(segment, offset)]; }

void Poke(uint16_t segment, uint16_t offset, uint8_t value) {
  memory[Linear(segment, offset)] = value;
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

void ResetMemory() { std::fill(memory.begin(), memory.end(), uint8_t{0}); }

}  // namespace pc98
