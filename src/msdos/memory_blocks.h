// DOS memory blocks (INT 21h 48h and 49h) over the free conventional memory.
#pragma once

#include <cstdint>

namespace msdos {

// Where the arena of free memory starts, and the most it can hold (up to
// the text VRAM at A000h): 576 KiB.
constexpr uint16_t kArenaSegment = 0x1000;
constexpr uint32_t kMaxFreeKib = (0xA000 - kArenaSegment) / 64;
constexpr uint32_t kDefaultFreeKib = 512;

// Sets the free memory and releases every block.
void ResetMemoryBlocks(uint32_t freeKib = kDefaultFreeKib);

struct AllocateResult {
  bool ok;
  uint16_t segment;   // the block, when ok
  uint16_t largest;   // the largest free block in paragraphs, when refused
};

// A request is met in full or refused.
AllocateResult AllocateBlock(uint16_t paragraphs);
// Gives back a block; false when the segment starts no block.
bool FreeBlock(uint16_t segment);

}  // namespace msdos
