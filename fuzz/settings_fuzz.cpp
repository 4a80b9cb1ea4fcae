// A settings file: loaded into its buffer as the program loads it, then
// every key looked up.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/app_state.h"
#include "fuzz_drive.h"
#include "msdos/memory_blocks.h"
#include "settings/settings.h"

namespace {

constexpr std::string_view kKeys[] = {
    "BACK_COLOR_R", "BACK_COLOR_G", "BACK_COLOR_B", "LINE_COLOR", "SYSTEM_COLOR", "NORMAL_COLOR",
    "INFO_DATA_COLOR", "ERROR_MES", "WARNING_MES", "GUIDE_MES", "WIN_TITLE", "B+", "B-", "DF+", "DF-",
    "G+", "G-", "KEY", ""};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // The file alone.
  for (std::string_view key : kKeys) {
    std::string value = "untouched";
    bool found = FindKey(bytes, key, value);
    if (found && value.size() > bytes.size()) std::abort();
    if (found && value.find_first_of("\t\r\n") != std::string::npos) std::abort();
  }
  // The file as both settings files, loaded and looked up.
  BootFuzzMachine();
  SetDefaults();
  SetText(App.ProgramDir, "A:\\");
  SetText(App.SettingsDir, "A:\\SET\\");
  SetText(App.OwnSettingsName, "KXCV.def");
  FuzzDrive().Write("SET/KX.def", bytes);
  FuzzDrive().Write("SET/KXCV.def", bytes);
  msdos::AllocateResult block = msdos::AllocateBlock(kSettingsParagraphs);
  if (!block.ok) std::abort();
  uint16_t loaded = LoadSettingsFile("A:\\SET\\KX.def", block.segment);
  if (loaded > kSettingsBytes || loaded > size) std::abort();
  if (size > 0 && loaded != std::min<size_t>(size, kSettingsBytes)) std::abort();
  msdos::FreeBlock(block.segment);
  LoadSettings();
  for (std::string_view key : kKeys) {
    SettingValue value;
    int where = LookupSetting(key, value);
    if (where < 0 || where > 2) std::abort();
    SettingNumber(key);
  }
  int flag = SettingFlag("B+", "B-");
  if (flag != 0 && flag != 1) std::abort();
  FreeSettings();
  FreeSettings();
  return 0;
}
