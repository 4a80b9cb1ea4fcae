// The display steps of start-up and shutdown, in their order. The break
// hooks come off between RestoreDisplay and RestoreConsole.
#pragma once

// Text mode, function-key line, cursor keys, cursor hidden; the graphic
// screen when GraphicFrames is set (page 1 with KeepScreen); cells blanked.
void SetUpDisplay();
// Cells blanked; the graphic screen given back or, with KeepScreen, page 1
// cleared and hidden; the line mode; the cursor to (1, 1).
void RestoreDisplay();
// Unless KeepScreen: the cursor shown, the cursor keys and the
// function-key line as they were.
void RestoreConsole();
