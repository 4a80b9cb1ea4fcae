#include "app/record_preview.h"

#include <cstring>
#include <string_view>
#include <type_traits>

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
  // Sixteen bytes at a time, the last block over the one before: a copy
  // the compiler makes of the whole record is a string instruction slow
  // to start, one by field twice as many moves, and this runs for every
  // entry.
  static_assert(std::is_trivially_copyable_v<AddressRecord> && sizeof(AddressRecord) >= 16);
  auto* to = reinterpret_cast<unsigned char*>(&keptRecord);
  const auto* from = reinterpret_cast<const unsigned char*>(&App.Record);
  constexpr size_t kBlocks = sizeof(AddressRecord) / 16;
  for (size_t i = 0; i < kBlocks; ++i) std::memcpy(to + 16 * i, from + 16 * i, 16);
  std::memcpy(to + sizeof(AddressRecord) - 16, from + sizeof(AddressRecord) - 16, 16);
  kept = true;
}

void FlushRecordPreview() {
  if (!kept) return;
  kept = false;
  DrawPreview(keptRecord);
}
