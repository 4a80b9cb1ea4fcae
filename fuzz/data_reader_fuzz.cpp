// The address data file: the input is the file on drive A:.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "app/app_state.h"
#include "convert/channels.h"
#include "convert/data_file.h"
#include "fuzz_drive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MapFuzzDrive();
  SetDefaults();
  App.BatchRun = 1;
  ResetChannels();
  WriteFuzzFile("ADDRES.DAT", std::string_view(reinterpret_cast<const char*>(data), size));
  if (OpenChannel("A:\\ADDRES.DAT", kReadKind, 1) != kOpened) std::abort();
  // Each entry takes eight lines at least; the reading ends.
  for (size_t entries = 0;; ++entries) {
    int result = ReadDataEntry();
    if (result != 0) {
      if (result != 1 && result != -1) std::abort();
      break;
    }
    if (entries * 8 > size) std::abort();
    for (const auto& field : App.Record.fields)
      if (std::memchr(field.data(), '\0', field.size()) == nullptr) std::abort();
  }
  CloseAllChannels(kAbort);
  return 0;
}
