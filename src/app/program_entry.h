// The program's entry: start-up, the main screen and the menu around the
// conversions, shutdown.
#pragma once

#include "app/command_line.h"

// Start-up: the state steps, the break hooks, then the display taken over
// and blanked.
void StartUp(Arguments args);
// Shutdown: typed-ahead keys dropped, the display handed back, the break
// hooks removed, the cursor and keys given back.
void ShutDown();

// The whole run; the exit code, 255 on every way out.
int RunProgram(Arguments args);
