// The program's entry: start-up, the main screen, shutdown.
#pragma once

#include "app/command_line.h"

// Start-up: the state steps, then the display taken over and blanked.
void StartUp(Arguments args);
// Shutdown: the display handed back.
void ShutDown();

// The whole run; the exit code.
int RunProgram(Arguments args);
