// Pop-up panels over the main screen, their background saved while open.
// One panel at a time.
#pragma once

#include <cstdint>

// A panel framed along the cells left to right, top to bottom, blanking one
// column each side; divider 1 under the title row, 2 (graphic look only)
// between rows top + 1 and top + 2. 0 opened, -1 refused.
int OpenPanel(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t divider);
void ClosePanel();
