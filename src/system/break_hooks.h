// From start-up to shutdown CTRL+C and the STOP key are ignored: INT 23h
// and INT 06h point at a handler that only returns, and DOS break checking
// is off (and stays off after the program ends).
#pragma once

// Does nothing when the hooks are in already.
void InstallBreakHooks();
// The saved vectors back; does nothing when the hooks are not in.
void RemoveBreakHooks();
