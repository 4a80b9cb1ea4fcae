/*
 * Sets the program's state in two halves: settings loaded by the first are held until the second
 * frees them.
 */
#include "app/startup_state.h"

#include "app/app_state.h"
#include "app/default_names.h"
#include "app/directories.h"
#include "convert/channels.h"
#include "settings/settings.h"

void ReadStartUpState(Arguments args) {
  SetDefaults();
  ReadSwitches(args);
  FindProgramDir();
  FindSettingsDir();
  LoadSettings();
}

void FinishStartUpState(Arguments args) {
  FreeSettings();
  ResetChannels();
  SetDefaultNames();
  ReadFileOptions(args);
}
