// The main menu: five commands in boxes at the top right of the main
// screen, 1 Quit, 2 eXec, 3 Mode, 4 File, 5 Edit; CurrentCommand is the
// highlighted one.
#pragma once

#include <cstdint>

#include "input/keyboard.h"

constexpr int16_t kQuitCommand = 1;
constexpr int16_t kExecCommand = 2;
constexpr int16_t kModeCommand = 3;
constexpr int16_t kFileCommand = 4;
constexpr int16_t kEditCommand = 5;

// Waits for keys until a command has run; `pending` (0 for none) is
// handled first as if just typed. -1 end the program, 1 eXec confirmed,
// 0 a command ran or was declined.
int16_t MenuLoop(KeyCode pending);
// The box of CurrentCommand pressed (on not 0) or plain.
void HighlightCommand(int16_t on);
// The label of CurrentCommand marked as the one about to run.
void MarkCommand();
