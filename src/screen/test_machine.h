// For unit tests: a freshly reset machine and program state, and readers
// of what ended up on the screen.
#pragma once

#include <cstdint>

#include "app/app_state.h"
#include "msdos/console.h"
#include "msdos/interrupt_vectors.h"
#include "msdos/memory_blocks.h"
#include "pc98/display.h"
#include "pc98/interrupts.h"
#include "pc98/keyboard_bios.h"
#include "pc98/memory.h"
#include "screen/popup_saves.h"

inline void ResetMachineAndApp(uint32_t freeKib = msdos::kDefaultFreeKib) {
  pc98::ResetMemory();
  pc98::ResetInterrupts();
  pc98::ResetDisplay();
  pc98::ResetKeyboard();
  msdos::ResetDosVectors();
  msdos::ResetMemoryBlocks(freeKib);
  msdos::ResetConsole();
  ResetPopupSaves();
  SetDefaults();
}

inline uint16_t CodeAt(int col, int row) {
  return pc98::PeekWord(pc98::kTextCodeSegment, static_cast<uint16_t>((row - 1) * 160 + (col - 1) * 2));
}
inline uint8_t AttrAt(int col, int row) {
  return pc98::Peek(pc98::kTextAttrSegment, static_cast<uint16_t>((row - 1) * 160 + (col - 1) * 2));
}

// The palette index of a pixel of a page (the drawing page by default).
inline int PixelAt(int x, int y, int page = -1) {
  const pc98::DisplayState& d = pc98::Display();
  const auto& planes = d.pages[page < 0 ? d.drawPage : page];
  int index = 0;
  for (int p = 0; p < 4; ++p)
    if (planes[p][y * 80 + x / 8] & (0x80 >> (x % 8))) index |= 1 << p;
  return index;
}

// Pixels of a rectangle (inclusive) that have the index, and that do not.
inline int CountPixels(int x1, int y1, int x2, int y2, int index, int page = -1) {
  int n = 0;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) n += PixelAt(x, y, page) == index;
  return n;
}
inline int CountAllPixels(int index, int page = -1) { return CountPixels(0, 0, 639, 399, index, page); }
