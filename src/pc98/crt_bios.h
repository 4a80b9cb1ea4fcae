// The CRT BIOS (INT 18h): display and graphic modes, the text and graphic
// displays, the hardware text cursor. This machine has neither extended
// CRT service: their detections answer "absent".
#pragma once

#include <cstdint>

namespace pc98 {

// INT 18h 0Ah: sets the CRT mode; bit 0 set selects 20 lines a screen
// (20 raster lines a row), clear 25 lines (16 raster lines a row).
void SetCrtMode(uint8_t mode);
// INT 18h 0Bh: the CRT mode byte. BX is what the caller passes: extended
// service 1 answers a call with BX = C0A3h with bit 6 of AL set, and as it
// is absent here, bit 6 stays clear for any BX.
uint8_t SenseCrtMode(uint16_t bx = 0);
// INT 18h 0Ch: text display on.
void TextDisplayOn();
// INT 18h 1Bh with AL: the character generator's access (0 by code).
void SetKcgAccess(uint8_t mode);
// INT 18h 40h and 41h: graphic display on and off.
void GraphicDisplayOn();
void GraphicDisplayOff();
// INT 18h 42h with CH (C0h: 640 x 400, colour, from line 0).
void SetGraphicMode(uint8_t ch);
// INT 18h 11h, 12h, 13h: the hardware cursor shown, hidden, at the cell
// with the text VRAM byte offset DX.
void ShowCursor();
void HideCursor();
void SetCursorPosition(uint16_t dx);

// The INT 18h calls only an extended CRT service answers (AH = 18h with
// BX = 5454h, AH = FFh): AX comes back as passed, since none is present.
uint16_t CallCrtExtension(uint16_t ax, uint16_t bx);

}  // namespace pc98
