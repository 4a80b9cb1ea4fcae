/*
 * Keeps the CRT's modes and switches in the shared display state, where other code can read them;
 * only setting the CRT mode also writes to the machine's memory.
 */
#include "pc98/crt_bios.h"

#include "pc98/display.h"
#include "pc98/memory.h"

namespace pc98 {

void SetCrtMode(uint8_t mode) {
  // Bit 6 would claim the extended service; the mode keeps it clear.
  Display().crtMode = mode & 0xBF;
  // The byte holds the row's height less one: 19 for 20 raster lines, 15 for 16.
  Poke(0, kRasterLinesByte, (mode & 1) ? 19 : 15);
}

uint8_t SenseCrtMode(uint16_t) { return Display().crtMode; }

void TextDisplayOn() { Display().textOn = true; }

void SetKcgAccess(uint8_t mode) { Display().kcgAccess = mode; }

void GraphicDisplayOn() { Display().graphicOn = true; }

void GraphicDisplayOff() { Display().graphicOn = false; }

void SetGraphicMode(uint8_t ch) { Display().graphicMode = ch; }

void ShowCursor() { Display().cursorShown = true; }

void HideCursor() { Display().cursorShown = false; }

void SetCursorPosition(uint16_t dx) { Display().cursorOffset = dx; }

uint16_t CallCrtExtension(uint16_t ax, uint16_t) { return ax; }

}  // namespace pc98
