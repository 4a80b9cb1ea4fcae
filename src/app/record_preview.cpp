#include "app/record_preview.h"

#include <cstring>
#include <string_view>

#include "app/app_state.h"
#include "app/show_text.h"
#include "screen/text_screen.h"

void ShowRecordPreview() {
  if (App.BatchRun) return;
  for (int p = 1; p <= kFieldCount; ++p) {
    int16_t row = static_cast<int16_t>(2 * p + 10);
    ClearRect(23, row, 79, row);
    FieldCode code = App.Sequence[static_cast<size_t>(p - 1)];
    if (code == kNullField) continue;
    const char* field = FieldOf(App.Record, code);
    if (field)
      ShowText(23, row, App.TextColor, kEffectPlain, std::string_view(field, strnlen(field, kFieldBytes)));
  }
}
