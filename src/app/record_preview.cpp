#include "app/record_preview.h"

#include <cstring>
#include <string_view>

#include "app/app_state.h"
#include "app/show_text.h"
#include "pc98/busy.h"
#include "screen/text_screen.h"

namespace {

AddressRecord keptRecord;
bool kept = false;
// The hand-overs there had been when the preview was last drawn as due.
unsigned long drawnBefore = ~0ul;

void DrawPreview(AddressRecord& record) {
  for (int p = 1; p <= kFieldCount; ++p) {
    int16_t row = static_cast<int16_t>(2 * p + 10);
    ClearRect(23, row, 79, row);
    FieldCode code = App.Sequence[static_cast<size_t>(p - 1)];
    if (code == kNullField) continue;
    const char* field = FieldOf(record, code);
    if (field)
      ShowText(23, row, App.TextColor, kEffectPlain, std::string_view(field, strnlen(field, kFieldBytes)));
  }
}

}  // namespace

void ShowRecordPreview() {
  if (App.BatchRun) return;
  kept = false;
  DrawPreview(App.Record);
}

void PreviewEntry() {
  if (App.BatchRun) return;
  // Drawn once for each presentation: the entries after it, until the
  // host presents (at the next file buffer, some hundred entries on), are
  // kept as between presentations.
  if (pc98::PresentationDue() && drawnBefore != pc98::HandOvers()) {
    drawnBefore = pc98::HandOvers();
    ShowRecordPreview();
    return;
  }
  // Field by field: a copy of a fixed 49 bytes is a few moves, where the
  // whole record in one copy is a string instruction slow to start, and
  // this runs for every entry.
  for (size_t i = 0; i < keptRecord.fields.size(); ++i)
    std::memcpy(keptRecord.fields[i].data(), App.Record.fields[i].data(), kFieldBytes + 1);
  kept = true;
}

void FlushRecordPreview() {
  if (!kept) return;
  kept = false;
  DrawPreview(keptRecord);
}
