#include "app/command_line.h"

#include <optional>

#include "app/app_state.h"

namespace {

// The option letter of an argument ("/x" or "-x"), or 0 when it is none.
char OptionLetter(const std::string& arg) {
  if (arg.size() < 2 || (arg[0] != '/' && arg[0] != '-')) return 0;
  return arg[1];
}

}  // namespace

// Both passes walk from the last argument to the first, so the leftmost of
// a repeated option decides.
void ReadSwitches(Arguments args) {
  for (auto it = args.rbegin(); it != args.rend(); ++it) {
    switch (OptionLetter(*it)) {
      case '@': App.KeepScreen = 1; break;
      case 'D': case 'd': App.OwnSettingsFirst = 1; break;
      case 'G': case 'g': App.GraphicFrames = 0; break;
      default: break;
    }
  }
}

void ReadFileOptions(Arguments args) {
  // A value of 48 characters or more leaves no candidate: the name stays.
  std::optional<std::string> input, output;
  auto candidate = [](const std::string& arg) -> std::optional<std::string> {
    std::string value = arg.substr(2);
    if (value.size() >= sizeof(NameSlot)) return std::nullopt;
    return value;
  };
  for (auto it = args.rbegin(); it != args.rend(); ++it) {
    switch (OptionLetter(*it)) {
      case 'M': case 'm':
        if (it->size() >= 3 && ((*it)[2] == '0' || (*it)[2] == '1'))
          App.Mode = static_cast<ConversionMode>((*it)[2] - '0');
        break;
      case 'F': case 'f': input = candidate(*it); break;
      case 'T': case 't': output = candidate(*it); break;
      default: break;
    }
  }
  if (input) SetText(App.InputNames[App.Mode], *input);
  if (output) SetText(App.OutputNames[App.Mode], *output);
}
