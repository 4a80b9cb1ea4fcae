// CSV lines read through the edit sequence. The first byte chooses the
// sequence; the rest is the file on drive A:.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "app/app_state.h"
#include "convert/channels.h"
#include "convert/csv.h"
#include "fuzz_drive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  MapFuzzDrive();
  SetDefaults();
  App.BatchRun = 1;  // the form-error box answers itself
  ResetChannels();
  for (size_t i = 0; i < App.Sequence.size(); ++i)
    App.Sequence[i] = static_cast<FieldCode>(1 + ((data[0] >> (i % 3)) + i) % kNullField);
  WriteFuzzFile("IN.CSV", std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
  if (OpenChannel("A:\\IN.CSV", kReadKind, 1) != kOpened) std::abort();
  // Every line is one entry or a form error, and the file ends.
  for (size_t entries = 0;; ++entries) {
    int result = ReadCsvEntry();
    if (result == 1) break;
    if (result != 0 && result != -1) std::abort();
    if (entries > size) std::abort();  // more entries than bytes
    for (const auto& field : App.Record.fields)
      if (std::memchr(field.data(), '\0', field.size()) == nullptr) std::abort();
  }
  CloseAllChannels(kAbort);
  return 0;
}
