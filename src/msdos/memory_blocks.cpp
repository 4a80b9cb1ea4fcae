/*
 * Hands out paragraphs from one arena. Only blocks in use are stored, ordered by segment; free
 * space is whatever lies between them, so freed neighbours join without a merge step.
 */
#include "msdos/memory_blocks.h"

#include <algorithm>
#include <iterator>
#include <map>

namespace msdos {
namespace {

uint32_t arenaEnd = kArenaSegment + kDefaultFreeKib * 64;  // in paragraphs
std::map<uint32_t, uint32_t> blocks;                       // segment -> paragraphs

}  // namespace

void ResetMemoryBlocks(uint32_t freeKib) {
  arenaEnd = kArenaSegment + std::min(freeKib, kMaxFreeKib) * 64;
  blocks.clear();
}

// First fit over the gaps between the blocks in use.
AllocateResult AllocateBlock(uint16_t paragraphs) {
  uint32_t start = kArenaSegment;
  uint32_t largest = 0;
  auto gap = [&](uint32_t end) -> bool {
    uint32_t size = end - start;
    largest = std::max(largest, size);
    return size >= paragraphs;
  };
  for (auto it = blocks.begin();; ++it) {
    uint32_t end = it == blocks.end() ? arenaEnd : it->first;
    // A request for 0 paragraphs is refused, but still walks every gap to report the largest. With
    // 4096 paragraphs and two blocks of 1921 in use, the last gap is 254.
    if (gap(end) && paragraphs > 0) {
      blocks.emplace(start, paragraphs);
      return {true, static_cast<uint16_t>(start), 0};
    }
    if (it == blocks.end()) break;
    start = it->first + it->second;
  }
  return {false, 0, static_cast<uint16_t>(std::min<uint32_t>(largest, 0xFFFF))};
}

bool FreeBlock(uint16_t segment) { return blocks.erase(segment) == 1; }

}  // namespace msdos
