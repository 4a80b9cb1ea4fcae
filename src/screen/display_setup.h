// Taking the display at start-up and handing it back at the end: each step
// one operation.
#pragma once

#include <cstdint>

// 25 lines, recording the mode found.
void SetupTextMode();
// The line mode SetupTextMode found.
void RestoreTextMode();
// show 0: the function-key line hidden; otherwise shown.
void ShowFunctionKeyLine(int show);
// Saves the assignments of the four cursor keys and gives them the codes
// 0Bh (up), 08h (left), 0Ch (right), 0Ah (down).
void SaveCursorKeys();
void RestoreCursorKeys();
// 640 x 400 in colour, the 16-colour analogue palette, graphic display on.
void EnableGraphicScreen();
void SetDrawPage(int page);
void SetDisplayPage(int page);
// Text and graphic display on, page 0 shown and drawn, all planes of it
// cleared, palette entries 0 and 8 black.
void InitGraphicScreen();
void HideGraphicScreen();
// All 16 entries: i and i + 8 with red, green, blue from bits 2, 1, 0 of i.
void ResetAnaloguePalette();
// The reset table, then the 8-colour mode with its default registers.
void RestoreDigitalPalette();

// The mode byte SetupTextMode recorded.
uint8_t SavedCrtMode();
