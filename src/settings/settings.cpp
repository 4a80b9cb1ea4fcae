/*
 * Loads two text files into DOS memory blocks and turns their keys into fields of App.
 * LoadSettings fills both buffers before it reads a key; its lookups all end in FindKey, which
 * scans the raw text afresh each time. Segment, length and mark of each buffer live in App, so
 * lookups find something only between LoadSettings and FreeSettings. The file that SearchOrder
 * puts first wins, and LoadSettings can change that order while it runs.
 */
#include "settings/settings.h"

#include <array>
#include <string>

#include "app/app_state.h"
#include "msdos/files.h"
#include "msdos/memory_blocks.h"
#include "pc98/memory.h"

namespace {

constexpr int kShared = 0;
constexpr int kOwn = 1;

// The text held in a buffer: its loaded bytes up to the first NUL.
std::string_view BufferText(int buffer) {
  if (App.SettingsLoaded[buffer] == 0) return {};
  // The view points straight into the DOS block, so it must not be used after FreeSettings.
  std::string_view text(reinterpret_cast<const char*>(pc98::Far(App.SettingsSegment[buffer], 0)),
                        App.SettingsLength[buffer]);
  return text.substr(0, text.find('\0'));
}

// The buffers in search order: the shared file first unless told otherwise.
std::array<int, 2> SearchOrder() {
  return App.OwnSettingsFirst ? std::array<int, 2>{kOwn, kShared}
                              : std::array<int, 2>{kShared, kOwn};
}

bool FoundIn(int buffer, std::string_view key) {
  std::string ignored;
  return App.SettingsLoaded[buffer] != 0 && FindKey(BufferText(buffer), key, ignored);
}

// Takes a buffer and fills it from the settings directory, else the program
// directory. False when memory cannot be had.
bool LoadBuffer(int buffer, std::string_view name) {
  msdos::AllocateResult block = msdos::AllocateBlock(kSettingsParagraphs);
  if (!block.ok) return false;
  // Stored before a file is read, so that FreeSettings gives the block back even when no file is
  // found.
  App.SettingsSegment[buffer] = block.segment;
  std::string path = std::string(Text(App.SettingsDir)) + std::string(name);
  uint16_t loaded = LoadSettingsFile(path, block.segment);
  // The mark is 2 for text from the settings directory, 1 from the program directory and 0 for
  // none. An empty file loads 0 bytes and falls back like a missing one.
  uint8_t mark = 2;
  if (loaded == 0) {
    path = std::string(Text(App.ProgramDir)) + std::string(name);
    loaded = LoadSettingsFile(path, block.segment);
    mark = 1;
  }
  App.SettingsLength[buffer] = loaded;
  App.SettingsLoaded[buffer] = loaded > 0 ? mark : 0;
  return true;
}

struct NumberKey {
  std::string_view key;
  int16_t AppState::*field;
  int16_t fallback;
};

constexpr NumberKey kNumberKeys[] = {
    {"BACK_COLOR_R", &AppState::BackColorR, 6},   {"BACK_COLOR_G", &AppState::BackColorG, 6},
    {"BACK_COLOR_B", &AppState::BackColorB, 6},   {"LINE_COLOR", &AppState::LineColor, 4},
    {"SYSTEM_COLOR", &AppState::SystemColor, 6},  {"NORMAL_COLOR", &AppState::NormalColor, 7},
    {"INFO_DATA_COLOR", &AppState::InfoDataColor, 5}, {"ERROR_MES", &AppState::ErrorMes, 2},
    {"WARNING_MES", &AppState::WarningMes, 4},    {"GUIDE_MES", &AppState::GuideMes, 7},
    {"WIN_TITLE", &AppState::WinTitle, 6},
};

}  // namespace

void LoadSettings() {
  // Unless both blocks can be had, no key is read and the fields keep what they held.
  if (!LoadBuffer(kShared, Text(App.SettingsName))) return;
  if (!LoadBuffer(kOwn, Text(App.OwnSettingsName))) return;
  // DF+ and DF- are looked up with the shared file first, so DF- there beats DF+ in the own file.
  // This must come before the other lookups, which follow the new order.
  if (App.OwnSettingsFirst == 0) App.OwnSettingsFirst = static_cast<uint8_t>(SettingFlag("DF+", "DF-"));
  for (const NumberKey& k : kNumberKeys) {
    int16_t n = SettingNumber(k.key);
    // An absent key (-1) and a number wrapped below zero both give the fallback, while 0 is kept.
    App.*k.field = n < 0 ? k.fallback : n;
  }
  App.KeyClick = static_cast<uint8_t>(SettingFlag("B+", "B-"));
  // G- is the on-key here, so 1 means frames off. G+ can only outrank a G- in the second file; it
  // does not set the frames back on.
  if (!App.KeepScreen && SettingFlag("G-", "G+") == 1) App.GraphicFrames = 0;
}

void FreeSettings() {
  for (int buffer : {kShared, kOwn}) {
    if (App.SettingsSegment[buffer] != 0) msdos::FreeBlock(App.SettingsSegment[buffer]);
    App.SettingsSegment[buffer] = 0;
    App.SettingsLength[buffer] = 0;
    App.SettingsLoaded[buffer] = 0;
  }
}

int LookupSetting(std::string_view key, SettingValue& value) {
  SetText(value, "");
  std::string found;
  int result = 0;
  // The result counts places in this order, not buffers: with the own file first, 1 means the own
  // file.
  std::array<int, 2> order = SearchOrder();
  for (int i = 0; i < 2 && result == 0; ++i) {
    if (App.SettingsLoaded[order[i]] != 0 && FindKey(BufferText(order[i]), key, found))
      result = i + 1;
  }
  if (result == 0) return 0;
  size_t start = found.find_first_not_of(" \t");
  SetText(value, start == std::string::npos ? std::string_view() : std::string_view(found).substr(start));
  return result;
}

int SettingFlag(std::string_view onKey, std::string_view offKey) {
  std::array<int, 2> order = SearchOrder();
  if (FoundIn(order[0], onKey)) return 1;
  if (FoundIn(order[0], offKey)) return 0;
  // offKey is not looked for here, since without onKey the answer is 0 either way.
  return FoundIn(order[1], onKey) ? 1 : 0;
}

int16_t SettingNumber(std::string_view key) {
  SettingValue value;
  if (LookupSetting(key, value) == 0) return -1;
  uint16_t n = 0;  // 16-bit arithmetic that wraps
  for (char c : Text(value)) {
    if (c >= '0' && c <= '9') {
      n = static_cast<uint16_t>(n * 10 + (c - '0'));
      continue;
    }
    // One letter or plus after the digits is added, not read as a hex digit: 1A is 1 + 10 = 11,
    // and 7+ is 17.
    if (c >= 'A' && c <= 'F') n = static_cast<uint16_t>(n + (c - 'A' + 10));
    if (c == '+') n = static_cast<uint16_t>(n + 10);
    break;
  }
  return static_cast<int16_t>(n);
}

uint16_t LoadSettingsFile(std::string_view path, uint16_t buffer) {
  int handle = msdos::OpenFile(path);
  if (handle < 0) return 0;
  int n = msdos::ReadFile(handle, pc98::Far(buffer, 0), kSettingsBytes);
  msdos::CloseFile(handle);
  return n > 0 ? static_cast<uint16_t>(n) : 0;
}

// A line feed ends a value as a CR does: files with bare line feeds are
// read line by line like DOS text, not as one run-on line.
bool FindKey(std::string_view text, std::string_view key, std::string& value) {
  size_t at = 0;
  while (at < text.size()) {
    size_t start = text.find_first_not_of(" \t", at);
    if (start == std::string_view::npos) break;
    // A case-sensitive prefix match with no separator needed: LINE_COLOR also matches the line
    // "LINE_COLOR2 5", with the value "2 5". The first matching line wins.
    if (text.substr(start, key.size()) == key) {
      value.clear();
      for (size_t i = start + key.size(); i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n' || c == ';') break;
        if (c != '\t') value += c;
      }
      return true;
    }
    // On a blank line start is at the line end itself, so the search from there still moves on by
    // just one line.
    size_t lf = text.find('\n', start);
    if (lf == std::string_view::npos) break;
    at = lf + 1;
  }
  return false;
}
