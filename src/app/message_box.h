// Every question, warning and error of the program goes through one box.
#pragma once

#include <cstdint>

// Style: 10 added shows TitleText after the title; then bit 0 asks yes or
// no, bit 1 marks an error, bit 2 a warning.
constexpr int16_t kTitleTextStyle = 10;
constexpr int16_t kYesNoStyle = 1;
constexpr uint16_t kReturnKey = 0x1C0D;

// left, top and width in cells (0 asks for the automatic geometry); title
// and text zero-terminated Shift-JIS. Result: 1 yes or 0 no for a yes/no
// box, else the KeyCode of the key that closed it.
int16_t MessageBox(int left, int top, int width, const char* title, const char* text, int style);
