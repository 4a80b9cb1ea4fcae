// The start-up steps that set the program's state, without the display and
// the hooks: the whole of start-up for a batch run and for --dump-startup,
// and the state part of the full start-up.
#pragma once

#include "app/command_line.h"

// Start values, the first pass of the command line, the directories and the
// settings files.
void ReadStartUpState(Arguments args);
// After start-up: the settings released, the file channels reset, the
// default names and colours, the second pass of the command line.
void FinishStartUpState(Arguments args);
