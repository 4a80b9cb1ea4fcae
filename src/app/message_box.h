// Every question, warning and error of the program goes through one box.
#pragma once

#include <cstdint>

// Style: 10 added shows TitleText after the title; then bit 0 asks yes or
// no, bit 1 marks an error, bit 2 a warning.
constexpr int16_t kTitleTextStyle = 10;
constexpr int16_t kYesNoStyle = 1;
constexpr int16_t kErrorBit = 2;
constexpr int16_t kWarningBit = 4;
constexpr uint16_t kReturnKey = 0x1C0D;

// The automatic geometry's limits and places, in cells.
constexpr int kMinBoxWidth = 14;
constexpr int kMaxBoxWidth = 64;
constexpr int kMaxBoxLines = 6;
constexpr int kBoxCentre = 38;
constexpr int kBoxTop = 10;

// left, top and width in cells (0 asks for the automatic geometry); title
// and text zero-terminated Shift-JIS. Result: 1 yes or 0 no for a yes/no
// box, else the KeyCode of the key that closed it.
int16_t MessageBox(int left, int top, int width, const char* title, const char* text, int style);

// Waits for a key and clicks. Bit 0 of mode set: only the yes and no keys
// answer, 1 or 0; clear: the KeyCode of the next key, whatever it is.
int16_t WaitAnswer(int mode);
