/*
 * Runs the display steps in order, with App.GraphicFrames and App.KeepScreen choosing how the
 * graphic screen is taken and how much is given back.
 */
#include "screen/display_session.h"

#include "app/app_state.h"
#include "screen/display_setup.h"
#include "screen/graphic_plane.h"
#include "screen/text_screen.h"

void SetUpDisplay() {
  SetupTextMode();
  ShowFunctionKeyLine(0);
  SaveCursorKeys();
  SetCursorVisible(0);
  if (App.GraphicFrames) {
    EnableGraphicScreen();
    // Page 1 is selected before the clear, so page 0 keeps its picture with KeepScreen; without
    // it, InitGraphicScreen goes back to page 0 itself.
    SetDrawPage(1);
    SetDisplayPage(1);
    if (App.KeepScreen)
      ClearGraphicPlanes(0);
    else
      InitGraphicScreen();
    SetAppPalette();
  }
  ClearRect(1, 1, 80, 25);
}

void RestoreDisplay() {
  ClearRect(1, 1, 80, 25);
  if (App.GraphicFrames) {
    if (App.KeepScreen) {
      ClearGraphicPlanes(0);
      HideGraphicScreen();
    } else {
      InitGraphicScreen();
      SetDrawPage(0);
      SetDisplayPage(0);
      ResetAnaloguePalette();
      RestoreDigitalPalette();
      HideGraphicScreen();
    }
  }
  RestoreTextMode();
  SetCursorPos(1, 1);
}

void RestoreConsole() {
  if (App.KeepScreen) return;
  SetCursorVisible(1);
  RestoreCursorKeys();
  ShowFunctionKeyLine(1);
}
