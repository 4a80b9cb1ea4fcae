/*
 * Owns the one App record and refills it with its start values.
 */
#include "app/app_state.h"

AppState App;

void SetDefaults() {
  App = AppState{};
  SetText(App.SettingsName, "KX.def");
  SetText(App.TitleText, "<< VUve >>");
}
