/*
 * Runs a key loop over App.Sequence, redrawing the marks and the field name of the current
 * position before each wait for a key. Left and right change the field, which is written into the
 * sequence on the next pass; up and down move to another position. A copy taken at the start puts
 * the sequence back on ESC or space.
 */
#include "app/sequence_editor.h"

#include "app/app_state.h"
#include "app/main_screen.h"
#include "app/message_box.h"
#include "app/record_preview.h"
#include "app/show_text.h"
#include "convert/conversion_run.h"
#include "input/keyboard.h"
#include "screen/text_screen.h"

namespace {

// Position 1 is on row 12, position 7 on row 24.
int16_t PositionRow(int position) { return static_cast<int16_t>(2 * position + 10); }

// Steps through 1 to `last`, wrapping round at both ends.
int Step(int value, int by, int last) {
  value += by;
  if (value < 1) return last;
  if (value > last) return 1;
  return value;
}

void LoadAndShowPreview() {
  ShowSequenceNames();
  LoadPreview();
  ShowRecordPreview();
}

}  // namespace

void SequenceEditor() {
  const EditSequence saved = App.Sequence;
  int position = 1;
  int field = kFirstField;
  bool load = true;
  LoadAndShowPreview();

  for (bool editing = true; editing;) {
    FieldCode& entry = App.Sequence[static_cast<size_t>(position - 1)];
    // After a move the field comes from the new position; otherwise the write below would put the
    // old position's field there.
    if (load) {
      field = entry;
      load = false;
    }
    ShowFieldRow(static_cast<int16_t>(field));
    ShowColumnRows(static_cast<int16_t>(position));
    int16_t row = PositionRow(position);
    ShowText(14, row, App.TextColor, kEffectPlain, FieldLabel(static_cast<FieldCode>(field)));
    if (!App.GraphicFrames) SetAttrRect(14, row, 19, row, App.TextColor, kEffectReverse);
    entry = static_cast<FieldCode>(field);  // live: the sequence matches the screen

    switch (static_cast<KeyCode>(WaitAnswer(0))) {
      case kKeyEsc:
      case kKeySpace:
        App.Sequence = saved;
        editing = false;
        break;
      case kKeyReturn:
        editing = false;
        break;
      case kKeyUp:
        position = Step(position, -1, kFieldCount);
        load = true;
        break;
      case kKeyDown:
        position = Step(position, 1, kFieldCount);
        load = true;
        break;
      case kKeyLeft:
        // Null is the last value, 8: left from 1 gives 8, and right from 8 gives 1.
        field = Step(field, -1, kNullField);
        break;
      case kKeyRight:
        field = Step(field, 1, kNullField);
        break;
      default:
        break;
    }
  }

  ShowFieldRow(0);
  ShowColumnRows(0);
  LoadAndShowPreview();
}
