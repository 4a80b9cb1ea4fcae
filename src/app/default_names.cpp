#include "app/default_names.h"

#include <optional>
#include <string>

#include "app/environment.h"
#include "app/sjis_text.h"

namespace {

constexpr size_t kDataDirChars = sizeof(App.DataDir) - 1;

bool InPool(const ColorPool& pool, int colour) {
  return colour >= 1 && colour <= 7 && (pool & (1u << colour));
}

// A default name that would not fit its 47 characters is left empty rather
// than cut: a cut name could point at some other file, while an empty one
// sends the user to the file-name dialog (or fails plainly in a batch run).
void SetDefaultName(NameSlot& slot, std::string_view dir, std::string_view file) {
  std::string name = std::string(dir) + std::string(file);
  SetText(slot, name.size() < sizeof(NameSlot) ? std::string_view(name) : std::string_view());
}

}  // namespace

ColorCode PickColor(ColorPool& pool, int wanted, int fallback) {
  int taken = 0;
  if (InPool(pool, wanted)) {
    taken = wanted;
  } else if (InPool(pool, fallback)) {
    taken = fallback;
  } else {
    for (int c = 7; c >= 1 && taken == 0; --c)
      if (InPool(pool, c)) taken = c;
  }
  if (taken != 0) pool = static_cast<ColorPool>(pool & ~(1u << taken));
  return static_cast<ColorCode>(taken);
}

void SetDefaultNames() {
  SetText(App.TitleText, "<< VUve >>");
  App.Sequence = kStartSequence;
  App.Mode = kDataToCsv;

  std::optional<std::string> dataDir = GetEnvValue("VEZ_ADD");
  if (dataDir) {
    if (dataDir->size() > kDataDirChars) dataDir->resize(kDataDirChars);
    size_t slash = FindLastBackslash(*dataDir);
    if (slash != std::string::npos) dataDir->resize(slash + 1);
    SetText(App.DataDir, *dataDir);
  } else {
    SetText(App.DataDir, Text(App.ProgramDir));
  }
  std::string_view dir = Text(App.DataDir);
  SetDefaultName(App.InputNames[kCsvToData], dir, "KXmadd.K3");
  SetDefaultName(App.InputNames[kDataToCsv], dir, "KXmadd.DAT");
  SetDefaultName(App.OutputNames[kCsvToData], dir, "KXmadd.DAT");
  SetDefaultName(App.OutputNames[kDataToCsv], dir, "KXmadd.K3");

  // Black (0) and red (2) are never picked.
  ColorPool pool = (1u << 1) | (1u << 3) | (1u << 4) | (1u << 5) | (1u << 6) | (1u << 7);
  App.TextColor = PickColor(pool, App.NormalColor, 7);
  App.MarkColor = PickColor(pool, App.SystemColor, 6);
  App.HeadColor = PickColor(pool, App.InfoDataColor, 5);
  App.ValueColor = PickColor(pool, App.LineColor, 4);
}
