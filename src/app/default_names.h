// The default file names, edit sequence, mode and screen colours.
#pragma once

#include <cstdint>

#include "app/app_state.h"

// Colours 1 to 7 still free to be picked, one bit each.
using ColorPool = uint8_t;

// Takes the wanted colour if it is 1 to 7 and free, else the fallback if
// free, else the highest free colour, else 0; the colour taken leaves the pool.
ColorCode PickColor(ColorPool& pool, int wanted, int fallback);

void SetDefaultNames();
