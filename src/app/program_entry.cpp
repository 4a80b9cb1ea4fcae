#include "app/program_entry.h"

#include "app/app_state.h"
#include "app/main_menu.h"
#include "app/main_screen.h"
#include "app/message_box.h"
#include "app/message_texts.h"
#include "app/startup_state.h"
#include "convert/channels.h"
#include "convert/conversion_run.h"
#include "input/keyboard.h"
#include "screen/display_session.h"
#include "settings/settings.h"
#include "system/break_hooks.h"

namespace {

bool InputExists() { return FileExists(Text(App.InputNames[App.Mode])) != 0; }

// The exit code is the low byte of the result that ends the loop; every
// way out carries -1.
int ExitCode(int result) {
  ShutDown();
  return result & 0xFF;
}

// Has the menu run `command` at once, as if RETURN were typed on it. The
// highlight comes off the old command first.
KeyCode RunNext(int16_t command) {
  HighlightCommand(0);
  App.CurrentCommand = command;
  return kKeyReturn;
}

}  // namespace

void StartUp(Arguments args) {
  ReadStartUpState(args);
  InstallBreakHooks();
  SetUpDisplay();
}

void ShutDown() {
  FreeSettings();
  DiscardPendingKeys();
  RestoreDisplay();
  RemoveBreakHooks();
  RestoreConsole();
}

int RunProgram(Arguments args) {
  StartUp(args);
  FinishStartUpState(args);
  DrawMainScreen();
  // No input yet: the file-name dialog opens before the first key.
  KeyCode pending = 0;
  if (!InputExists()) {
    App.CurrentCommand = kFileCommand;
    pending = kKeyReturn;
  }
  for (;;) {
    int result = MenuLoop(pending);
    pending = 0;
    if (result == 0) continue;
    if (result < 0) return ExitCode(result);
    if (!InputExists()) {
      MessageBox(0, 0, 0, kErrorTitle, kFileNotFoundText, kErrorStyle);
      pending = RunNext(kFileCommand);
      continue;
    }
    result = OpenInput() != 0 || OpenOutput() != 0 ? -1 : RunConversion();
    // A conversion that cannot start or that fails ends the program.
    if (result != 0) return ExitCode(result);
    // After every conversion the question whether to end.
    pending = RunNext(kQuitCommand);
  }
}
