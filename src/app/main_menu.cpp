/*
 * Runs the menu: a key becomes a choice, and the choice becomes a dialog, a switch of direction or
 * a return code. MenuLoop redraws the highlight and mark, reads a key and passes it to Lookup
 * until a choice comes back, then carries it out. App.CurrentCommand is the shared state: the
 * drawing functions take the box to paint from it, so the old box has to be released before it
 * changes.
 */
#include "app/main_menu.h"

#include "app/app_state.h"
#include "app/file_name_dialog.h"
#include "app/frames.h"
#include "app/main_screen.h"
#include "app/message_box.h"
#include "app/message_texts.h"
#include "app/sequence_editor.h"
#include "screen/text_screen.h"
#include "system/sounds.h"

namespace {

constexpr int16_t kNoChoice = 0;
// Lies outside the command numbers 1 to 5, so the switch in MenuLoop tells Q from a Quit that asks
// first.
constexpr int16_t kQuitAtOnce = 9;
constexpr int kLabelColour = 2;  // red: the marked label in the text look

int16_t Col(int base) { return static_cast<int16_t>(9 * App.CurrentCommand + base); }

// The highlight moves before the command changes.
int16_t Choose(int16_t command) {
  // HighlightCommand paints the box of CurrentCommand; called after the assignment it would leave
  // the old box pressed.
  HighlightCommand(0);
  App.CurrentCommand = command;
  return command;
}

// The choice a key gives.
int16_t Lookup(KeyCode key) {
  // The high byte of a code is the key and the low byte its character, so capitals and small
  // letters need their own cases. The same key in kana mode or with CTRL gives another code and
  // does nothing.
  switch (key) {
    case kKeyEsc:
    case kKeySpace:
      return Choose(kQuitCommand);
    case 0x1051:  // Q
    case 0x1071:  // q
      Choose(kQuitCommand);
      return kQuitAtOnce;
    case 0x2A58:  // X
    case 0x2A78:  // x
      return Choose(kExecCommand);
    case 0x2F4D:  // M
    case 0x2F6D:  // m
    case kKeyF1:
    case kKeyPad1:
      return Choose(kModeCommand);
    case 0x2046:  // F
    case 0x2066:  // f
    case kKeyF2:
    case kKeyPad2:
      return Choose(kFileCommand);
    case 0x1245:  // E
    case 0x1265:  // e
    case kKeyF3:
    case kKeyPad3:
      return Choose(kEditCommand);
    case kKeyReturn:
      return App.CurrentCommand;
    case 0x2B43:  // C: the upper direction line
    case 0x2B63:  // c
    case kKeyRollUp:
    case kKeyUp:
      // The upward keys switch only from the lower line; on the upper one they are ignored and the
      // highlight stays put.
      return App.Mode == kDataToCsv ? Choose(kModeCommand) : kNoChoice;
    case 0x244B:  // K: the lower direction line
    case 0x246B:  // k
    case kKeyRollDown:
    case kKeyDown:
      return App.Mode == kCsvToData ? Choose(kModeCommand) : kNoChoice;
    case kKeyLeft:
      HighlightCommand(0);
      // Wraps from 1 to 5. Returning no choice sends MenuLoop round again, which draws the new
      // highlight.
      App.CurrentCommand = App.CurrentCommand == kQuitCommand ? kEditCommand : App.CurrentCommand - 1;
      return kNoChoice;
    case kKeyRight:
      HighlightCommand(0);
      App.CurrentCommand = App.CurrentCommand == kEditCommand ? kQuitCommand : App.CurrentCommand + 1;
      return kNoChoice;
    default:
      return kNoChoice;
  }
}

}  // namespace

void HighlightCommand(int16_t on) {
  int16_t c = App.CurrentCommand;
  if (App.GraphicFrames) {
    // The bar goes dark for on and off alike, so MarkCommand has to come after this call to light
    // it.
    DrawIndicator(Col(27), 3, 0, 2);
    DrawGraphicFrame(static_cast<int16_t>(72 * c + 189), 30, static_cast<int16_t>(72 * c + 259), 66,
                     on ? 1 : 0, 0);
  } else if (on) {
    // Curved corners in the highlight colour: the rules' colour is lent
    // for this one frame.
    int16_t lineColor = App.LineColor;
    App.LineColor = App.MarkColor;
    DrawTextFrame(Col(24), 2, Col(32), 4, 1);
    App.LineColor = lineColor;
  } else {
    DrawTextFrame(Col(24), 2, Col(32), 4, 0);
  }
}

void MarkCommand() {
  if (App.GraphicFrames)
    DrawIndicator(Col(27), 3, 1, 2);
  else
    SetAttrRect(Col(25), 3, Col(31), 3, kLabelColour, kEffectReverse);
}

int16_t MenuLoop(KeyCode pending) {
  ShowModePanel();
  HighlightCommand(0);
  ShowCommandLabels();
  int16_t choice = kNoChoice;
  while (choice == kNoChoice) {
    HighlightCommand(1);
    MarkCommand();
    KeyCode key;
    if (pending != 0) {
      key = pending;  // as if just typed: no click
      pending = 0;
    } else {
      key = WaitKey();
      PlaySound(kKeyClick);
      // Removes the mark from the label before Lookup can move to another command.
      ShowCommandLabels();
    }
    choice = Lookup(key);
  }
  // Choose released the old box but did not press the new one; this shows the command while it
  // runs.
  HighlightCommand(1);
  MarkCommand();

  switch (choice) {
    case kQuitCommand:
      return MessageBox(0, 0, 0, kQuitTitle, kQuitText, kQuestionStyle) == 1 ? -1 : 0;
    case kExecCommand:
      return MessageBox(0, 0, 0, kExecuteTitle, kExecuteText, kQuestionStyle) == 1 ? 1 : 0;
    case kModeCommand:
      App.Mode = App.Mode == kCsvToData ? kDataToCsv : kCsvToData;
      ShowModePanel();
      return 0;
    case kFileCommand:
      if (FileNameDialog() != 0) return -1;
      // After File or Edit the highlight goes on to eXec. Only the old box is released here; the
      // next MenuLoop presses the new one.
      HighlightCommand(0);
      App.CurrentCommand = kExecCommand;
      return 0;
    case kEditCommand:
      SequenceEditor();
      HighlightCommand(0);
      App.CurrentCommand = kExecCommand;
      return 0;
    default:  // Q: the end without a question
      return -1;
  }
}
