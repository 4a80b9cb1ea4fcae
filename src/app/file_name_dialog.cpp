#include "app/file_name_dialog.h"

#include <cstring>
#include <string_view>

#include "app/app_state.h"
#include "app/message_box.h"
#include "app/message_texts.h"
#include "app/sjis_text.h"
#include "app/show_text.h"
#include "convert/channels.h"
#include "input/keyboard.h"
#include "input/line_editor.h"
#include "screen/text_screen.h"
#include "system/sounds.h"

namespace {

// ファイルが既にあります
constexpr const char* kFileExistsText =
    "\x83\x74\x83\x40\x83\x43\x83\x8B\x82\xAA\x8A\xF9\x82\xC9\x82\xA0\x82\xE8\x82\xDC\x82\xB7";
// パス名が長すぎます
constexpr const char* kPathTooLongText =
    "\x83\x70\x83\x58\x96\xBC\x82\xAA\x92\xB7\x82\xB7\x82\xAC\x82\xDC\x82\xB7";
constexpr const char* kWarningTitle = "Warning";
constexpr int kWarningStyle = 15;  // a yes/no warning, the title text shown

constexpr uint16_t kNameCol = 32;
constexpr uint16_t kInputRow = 6;
constexpr uint16_t kOutputRow = 8;
constexpr uint16_t kNameWidth = 47;
constexpr uint16_t kNameEndCol = 79;

std::string_view TextOf(const char* s) { return std::string_view(s, strlen(s)); }

// The drive the box chose takes the place of the name's drive and
// directory, or goes in front of a name without a drive. 0 to edit the
// name again, -1 to end the program.
int16_t ChangeDrive(uint16_t col, uint16_t row, uint16_t width, char* name) {
  char temp[kDriveBufferSize] = {};
  strncpy(temp, name, sizeof temp - 1);
  int16_t c = ChangeDriveBox(col, static_cast<uint16_t>(row + 2), temp);
  if (c == -1) return -1;
  if (c != 0) return 0;

  std::string_view whole = TextOf(name);
  std::string_view rest = whole;
  if (HasDrivePrefix(name)) {
    size_t slash = FindLastBackslash(whole);
    rest = slash == std::string_view::npos ? whole.substr(2) : whole.substr(slash);
  }
  std::string_view drive = TextOf(temp);
  // Another drive can make the name longer (by its prefix when it had none):
  // the change is refused, not cut, as a cut name could name another file.
  if (drive.size() + rest.size() > width) {
    ShortBeep();
    return 0;
  }
  // In place: the rest is the name's own tail, and the name has room for
  // width + 1 bytes.
  memmove(name + drive.size(), rest.data(), rest.size() + 1);
  memcpy(name, drive.data(), drive.size());
  return 0;
}

// A name without a drive goes into the data directory. -1 when the result
// would not fit the field; the name then stays as typed.
int16_t CompleteName(uint16_t width, char* name, const char* dataDir) {
  std::string_view typed = TextOf(name), dir = TextOf(dataDir);
  if (!dir.empty() && dir.back() == '\\') dir.remove_suffix(1);
  bool rooted = !typed.empty() && typed.front() == '\\';
  size_t completed = dir.size() + (rooted ? 0 : 1) + typed.size();
  if (typed.size() + strlen(dataDir) > width || completed > width) {
    MessageBox(0, 0, 0, kErrorTitle, kPathTooLongText, kErrorStyle);
    return -1;
  }
  // In place: the typed name moves right to make room for the directory.
  size_t prefix = completed - typed.size();
  memmove(name + prefix, name, typed.size() + 1);
  memcpy(name, dir.data(), dir.size());
  if (!rooted) name[dir.size()] = '\\';
  return 0;
}

// What an end key of the editor means to the dialog.
int16_t ResultOfKey(int16_t r) {
  switch (static_cast<KeyCode>(r)) {
    case static_cast<KeyCode>(kEditCancelled):
    case static_cast<KeyCode>(kEditCancelledChanged):
      return kLeaveDialog;
    case kKeyCtrlE:
    case kKeyCtrlY:
    case kKeyUp:
      return kNameUp;
    case kKeyCtrlN:
    case kKeyDown:
      return kNameDown;
    default:
      return r;
  }
}

// RETURN, ↓ and CTRL+N: the name is checked, and taken when it passes.
bool IsAccept(int16_t result) { return result == kNameAccepted || result == kNameDown; }

}  // namespace

bool HasDrivePrefix(const char* path) {
  auto c = static_cast<unsigned char>(path[0]);
  bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  return letter && path[1] == ':';
}

int16_t EditFileName(uint16_t col, uint16_t row, uint16_t width, char* name, const char* dataDir) {
  int16_t result = 0;
  while (result == 0) {
    ClearRect(col, row, static_cast<uint16_t>(col + width), row);
    auto length = static_cast<uint16_t>(strlen(name));
    int16_t r = EditLine(col, row, name, width, length, 0);
    if (static_cast<KeyCode>(r) == kKeyTab || static_cast<KeyCode>(r) == kKeyHelp) {
      result = ChangeDrive(col, row, width, name);
    } else {
      result = ResultOfKey(r);
    }
  }
  // ↓ takes the name as RETURN does, so it is completed the same way:
  // otherwise a name checked and stored through ↓ would point at the
  // current directory instead of the data directory.
  if (IsAccept(result) && !HasDrivePrefix(name) && CompleteName(width, name, dataDir) != 0)
    return -1;
  ShowText(static_cast<int16_t>(col), static_cast<int16_t>(row), App.TextColor, kEffectPlain,
           TextOf(name));
  return result;
}

int16_t FileNameDialog() {
  NameSlot input = App.InputNames[App.Mode];
  NameSlot output = App.OutputNames[App.Mode];
  int field = 1;
  int16_t result = 0;
  while (result != kLeaveDialog) {
    if (field == 1) {
      ShowText(kNameCol, kInputRow, App.TextColor, kEffectPlain, Text(input));
      result = EditFileName(kNameCol, kInputRow, kNameWidth, input.data(), App.DataDir.data());
      PlaySound(kKeyClick);
      if (result == -1) return -1;
      if (IsAccept(result)) {
        if (FileExists(Text(input))) {
          App.InputNames[App.Mode] = input;
        } else {
          MessageBox(0, 0, 0, kErrorTitle, kFileNotFoundText, kErrorStyle);
          result = 0;
        }
      }
      if (IsAccept(result)) {
        field = 2;
      } else if (result == kNameUp) {
        result = kLeaveDialog;
      }
    } else {
      ShowText(kNameCol, kOutputRow, App.TextColor, kEffectPlain, Text(output));
      result = EditFileName(kNameCol, kOutputRow, kNameWidth, output.data(), App.DataDir.data());
      PlaySound(kKeyClick);
      if (result == -1) return -1;
      if (IsAccept(result)) {
        // No to the overwrite question ends the dialog at once; the menu
        // shows the stored names again when it is entered next.
        if (FileExists(Text(output)) &&
            MessageBox(0, 0, 0, kWarningTitle, kFileExistsText, kWarningStyle) == 0)
          return 0;
        App.OutputNames[App.Mode] = output;
        result = kLeaveDialog;
      } else if (result == kNameUp) {
        field = 1;
      }
    }
  }

  SetCursorVisible(0);
  ClearRect(kNameCol, kInputRow, kNameEndCol, kInputRow);
  ClearRect(kNameCol, kOutputRow, kNameEndCol, kOutputRow);
  ShowText(kNameCol, kInputRow, App.ValueColor, kEffectPlain, Text(App.InputNames[App.Mode]));
  ShowText(kNameCol, kOutputRow, App.ValueColor, kEffectPlain, Text(App.OutputNames[App.Mode]));
  return 0;
}
