// A conversion run from the shell: what a confirmed eXec does, without the
// screen.
#pragma once

#include "app/command_line.h"

// 0 after a committed output, 1 when the conversion failed or could not
// start.
int RunBatch(Arguments args);
