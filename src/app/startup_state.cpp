#include "app/startup_state.h"

#include "app/app_state.h"
#include "app/default_names.h"
#include "app/directories.h"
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
  SetDefaultNames();
  ReadFileOptions(args);
}
