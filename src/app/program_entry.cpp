#include "app/program_entry.h"

#include "app/main_screen.h"
#include "app/startup_state.h"
#include "pc98/keyboard_bios.h"
#include "screen/display_session.h"
#include "settings/settings.h"

namespace {
// Every way out of the program ends with this code.
constexpr int kExitCode = 255;
}  // namespace

void StartUp(Arguments args) {
  ReadStartUpState(args);
  // The break hooks go in here once the menu can be interrupted.
  SetUpDisplay();
}

void ShutDown() {
  FreeSettings();
  RestoreDisplay();
  // The break hooks come off here.
  RestoreConsole();
}

int RunProgram(Arguments args) {
  StartUp(args);
  FinishStartUpState(args);
  DrawMainScreen();
  // Until the main menu runs, one key ends the program.
  pc98::ReadKey();
  ShutDown();
  return kExitCode;
}
