#include "screen/popup_saves.h"

#include <algorithm>

#include "msdos/memory_blocks.h"
#include "pc98/display.h"
#include "pc98/memory.h"
#include "screen/text_screen.h"

namespace {

struct TextSave {
  uint16_t block = 0;  // 0: empty
  uint16_t start = 0, width = 0, height = 0;
};

// Handles in the order of the planes A800h, B800h, B000h, E000h.
constexpr uint16_t kSavedPlanes[4] = {0xA800, 0xB800, 0xB000, 0xE000};

struct GraphicSlot {
  uint16_t blocks[4]{};  // empty when blocks[0] is 0
  uint16_t start = 0, width = 0, height = 0, paragraphs = 0;
};

TextSave textSave;
GraphicSlot graphicSave;

// The DOS allocator meets a request in full or refuses it, which is all a
// save needs; 0 when refused.
uint16_t Allocate(uint32_t paragraphs) {
  if (paragraphs > 0xFFFF) return 0;
  msdos::AllocateResult r = msdos::AllocateBlock(static_cast<uint16_t>(paragraphs));
  return r.ok ? r.segment : 0;
}

// Text cells: code words of every row, then attribute words, as a block.
void CopyCells(bool toBlock) {
  const TextSave& s = textSave;
  uint16_t at = 0;
  for (uint16_t segment : {pc98::kTextCodeSegment, pc98::kTextAttrSegment}) {
    for (uint16_t r = 0; r < s.height; ++r) {
      for (uint16_t c = 0; c < s.width; ++c, at += 2) {
        uint16_t cell = static_cast<uint16_t>(s.start + r * 160 + c * 2);
        if (toBlock)
          pc98::PokeWord(s.block, at, pc98::PeekWord(segment, cell));
        else
          pc98::PokeWord(segment, cell, pc98::PeekWord(s.block, at));
      }
    }
  }
}

}  // namespace

int SaveTextArea(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2) {
  if (textSave.block) return 0;
  CellRect r = NormalizeRect(x1, y1, x2, y2);
  uint16_t width = static_cast<uint16_t>(r.x2 - r.x1 + 1);
  uint16_t height = static_cast<uint16_t>(r.y2 - r.y1 + 1);
  // Twice what the cells need, as the block has always been sized.
  uint16_t block = Allocate(std::max<uint32_t>(uint32_t{width} * height / 2, 1));
  if (!block) return 0;
  textSave = {block, CellOffset(r.x1, r.y1), width, height};
  CopyCells(true);
  return 1;
}

void RestoreTextArea() {
  if (!textSave.block) return;
  CopyCells(false);
  msdos::FreeBlock(textSave.block);
  textSave = {};
}

int SaveGraphicArea(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2) {
  if (graphicSave.blocks[0]) return 0;
  int s = y1 * 80 + x1 / 16 * 2 - 1;
  if (s < 0) s = 0;
  int e = y1 * 80 + x2 / 16 * 2;
  uint16_t width = static_cast<uint16_t>(e - s + 1);
  uint16_t height = static_cast<uint16_t>(y2 - y1 + 1);
  uint32_t paragraphs = uint32_t{width} * height / 16 + 95;

  // Trial: room for twice the planes' blocks, taken and given back.
  uint16_t trial1 = Allocate(2 * paragraphs);
  uint16_t trial2 = trial1 ? Allocate(2 * paragraphs) : 0;
  if (trial1) msdos::FreeBlock(trial1);
  if (trial2) msdos::FreeBlock(trial2);
  if (!trial2) return 0;

  int planes = (pc98::Peek(0, pc98::kGraphicFeatures) & 0x04) ? 4 : 3;
  GraphicSlot slot;
  for (int p = 0; p < planes; ++p) {
    slot.blocks[p] = Allocate(paragraphs);
    // Cannot fail after the trial; checked all the same, as a block that
    // is not there must never be written.
    if (!slot.blocks[p]) {
      for (int q = 0; q < p; ++q) msdos::FreeBlock(slot.blocks[q]);
      return 0;
    }
  }
  slot.start = static_cast<uint16_t>(s);
  slot.width = width;
  slot.height = height;
  slot.paragraphs = static_cast<uint16_t>(paragraphs);
  for (int p = 0; p < planes; ++p)
    for (uint16_t k = 0; k < height; ++k)
      for (uint16_t i = 0; i < width; ++i)
        pc98::Poke(slot.blocks[p], static_cast<uint16_t>(k * width + i),
                   pc98::Peek(kSavedPlanes[p], static_cast<uint16_t>(slot.start + 80 * k + i)));
  graphicSave = slot;
  return 1;
}

void RestoreGraphicArea() {
  GraphicSlot& slot = graphicSave;
  if (!slot.blocks[0]) return;
  // E000h first, then A800h, B800h, B000h.
  constexpr int kOrder[4] = {3, 0, 1, 2};
  for (uint16_t k = 0; k < slot.height; ++k)
    for (int p : kOrder) {
      if (!slot.blocks[p]) continue;
      for (uint16_t i = 0; i < slot.width; ++i)
        pc98::Poke(kSavedPlanes[p], static_cast<uint16_t>(slot.start + 80 * k + i),
                   pc98::Peek(slot.blocks[p], static_cast<uint16_t>(k * slot.width + i)));
    }
  for (int p : {3, 2, 1, 0})
    if (slot.blocks[p]) msdos::FreeBlock(slot.blocks[p]);
  slot = {};
}

GraphicSaveInfo GraphicSave() {
  const GraphicSlot& s = graphicSave;
  int planes = 0;
  for (uint16_t b : s.blocks) planes += b != 0;
  return {s.blocks[0] != 0, s.start, s.width, s.height, s.paragraphs, planes};
}

void ResetPopupSaves() {
  textSave = {};
  graphicSave = {};
}
