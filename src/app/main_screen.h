// The main screen: drawn once, then repainted zone by zone.
#pragma once

#include <cstdint>
#include <string_view>

// "Ver 1.04" and the credit line, written as one string.
extern const std::string_view kVersionLine;
// "ＫＸｃｖ" in Shift-JIS.
extern const std::string_view kProgramTitle;

void DrawMainScreen();
// The direction Mode selects, then the file names of that direction.
void ShowModePanel();
// The FieldCode 1 to 8 marked in the field-name row, 0 for none.
void ShowFieldRow(int16_t selected);
// The position 1 to 7 marked in the sequence table, 0 for none.
void ShowColumnRows(int16_t selected);
// The label of each position's field.
void ShowSequenceNames();
void DrawCommandBoxes();
void ShowCommandLabels();
