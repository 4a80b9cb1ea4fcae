/*
 * Works out the program's directory, the settings directory and the settings file names, and
 * stores them in App. FindProgramDir must run first, since FindSettingsDir falls back on
 * ProgramDir. SetDefaults must come before both, as a name not found here keeps its earlier value.
 */
#include "app/directories.h"

#include <optional>
#include <string>

#include "app/app_state.h"
#include "app/environment.h"
#include "app/sjis_text.h"

void FindProgramDir() {
  std::string path = GetProgramPath();
  size_t slash = FindLastBackslash(path);
  if (slash == std::string::npos) return;
  std::string own = path.substr(slash + 1);
  // Only the part after the last backslash is searched, so the dot in "A:\T.X\NOEXT" does not
  // count.
  size_t dot = own.rfind('.');
  if (dot != std::string::npos) own.resize(dot);
  SetText(App.OwnSettingsName, own + ".def");
  SetText(App.ProgramDir, std::string_view(path).substr(0, slash + 1));
}

void FindSettingsDir() {
  std::optional<std::string> value = GetEnvValue("KXDEF");
  if (!value) {
    SetText(App.SettingsDir, Text(App.ProgramDir));
    return;
  }
  // A value with a "." names the file itself.
  std::string dir = *value;
  if (value->find('.') != std::string::npos) {
    size_t slash = FindLastBackslash(*value);
    if (slash == std::string::npos) {
      SetText(App.SettingsName, *value);
      dir.clear();
    } else {
      SetText(App.SettingsName, std::string_view(*value).substr(slash + 1));
      dir.resize(slash + 1);
    }
  }
  // A directory without a drive is taken from the root of the program's drive.
  if (dir.size() < 2 || dir[1] != ':') dir = std::string(Text(App.ProgramDir).substr(0, 3)) + dir;
  // "SET" with the program on B: is "B:\SET" by now and gains its backslash here; an empty value
  // is already "B:\".
  if (dir.empty() || dir.back() != '\\') {
    while (dir.size() > 1 && dir.back() == ' ') dir.pop_back();
    dir += '\\';
  }
  SetText(App.SettingsDir, dir);
}
