// One conversion: the input on channel 1, the output on channel 2, every
// entry through the readers and writers of the current mode, address data
// output split into pieces of 160 entries.
#pragma once

// 0 the input is open and not empty; -1 failure (message shown, nothing open).
int OpenInput();
// 0 the output is open; -1 failure (message shown, all channels aborted).
int OpenOutput();
// 0 every entry converted and the output committed; -1 failure, the
// output aborted, all channels closed.
int RunConversion();
// Reads the first entry of the input into the record and shows it; the
// result of OpenInput when that fails, else 0.
int LoadPreview();
