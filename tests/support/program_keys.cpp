#include "support/program_keys.h"

#include <iterator>

namespace {

constexpr std::string_view kDiskChange = "";
constexpr int kWayOutRounds = 8;

// Keys appear more than once where the program reacts to them most, so
// that a random walk reaches the dialogs and the conversions.
constexpr std::string_view kTokens[] = {
    "RETURN", "RETURN", "RETURN", "ESC", "ESC", "SPACE", "TAB", "TAB", "BS", "UP", "DOWN", "DOWN",
    "LEFT", "RIGHT", "RIGHT", "ROLLUP", "ROLLDOWN", "INS", "DEL", "HOME", "HELP", "F1", "F2", "F3",
    "F4", "KP1", "KP2", "KP3", "y", "y", "Y", "n", "N", "0x15DD", "q", "x", "x", "X", "m", "M", "f",
    "f", "F", "e", "E", "c", "k", "1", "2", "a", "b", "z", ".", ":", "\\", "CTRL+A", "CTRL+F",
    "CTRL+S", "CTRL+D", "CTRL+G", "CTRL+E", "CTRL+X", "CTRL+Y", "CTRL+N", "CTRL+J", "CTRL+H",
    "CTRL+M", "CTRL+[", "SHIFT+LEFT", "SHIFT+RIGHT", "STOP", "CTRL+C",
    // Names on every drive, good and damaged files, directories, devices.
    "\"KXmadd.DAT\"", "\"KXmadd.K3\"", "\"BIG.K3\"", "\"CUT.DAT\"", "\"NOEND.DAT\"", "\"BAD.K3\"",
    "\"JUNK.CSV\"", "\"EMPTY.DAT\"", "\"RO.K3\"", "\"SUB.X\\\\IN.CSV\"", "\"SUB.X\\\\OUT\"",
    "\"B:DISK.DAT\"", "\"B:\\\\DISK.K3\"", "\"B:NEW.DAT\"", "\"C:CD.DAT\"", "\"E:\\\\OUT.K3\"",
    "\"D:X.DAT\"", "\"NUL\"", "\"\\\\DATA\\\\\"", "\"..\\\\..\\\\UP.K3\"", "\"KXmadd.$$$\"",
    "\"kxmadd.bak\"", "\"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.K3\"", "\"ｱｲｳ\"", "\"漢字.K3\"",
    "\"A:\"", "\"B:\"",
    // Kanji whose second byte is a backslash.
    "\"表ソ.K3\"",
    // 47 characters without an extension: no room for a piece's number.
    "\"A:\\\\ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQR\"", kDiskChange};

}  // namespace

ProgramKeys DecodeProgramKeys(std::string_view bytes) {
  ProgramKeys keys;
  keys.scripts.emplace_back();
  if (bytes.empty()) return keys;
  unsigned char first = static_cast<unsigned char>(bytes[0]);
  static const std::vector<std::string> kArgs[] = {
      {}, {"/M0"}, {"/M1"}, {"/G"}, {"/M0", "/FBIG.K3", "/TB:OUT.DAT"}, {"/@"}, {"/D", "/G", "/F"},
      {"/M1", "-fA:\\SUB.X\\IN.CSV", "-tKXmadd.$$$"}};
  ProgramRunSetup& setup = keys.setup;
  setup.programArgs = kArgs[first & 7];
  if (first & 0x08) setup.environment.push_back("VEZ_ADD=A:\\DATA");
  if (first & 0x10) setup.environment.push_back("KXDEF=B:\\KX.def");
  // Little memory: the pop-ups cannot save what they cover.
  if ((first & 0x60) == 0x60) setup.memoryKib = 40;
  for (char c : bytes.substr(1)) {
    std::string_view token = kTokens[static_cast<unsigned char>(c) % std::size(kTokens)];
    if (token == kDiskChange) {
      keys.scripts.emplace_back();
      continue;
    }
    std::string& script = keys.scripts.back();
    if (!script.empty()) script += ' ';
    script += token;
  }
  // A way out after the keys, so that more runs end as the user ends them:
  // ESC closes every box and field, y answers the Quit question.
  if (first & 0x80)
    for (int i = 0; i < kWayOutRounds; ++i) keys.scripts.back() += keys.scripts.back().empty() ? "ESC y" : " ESC y";
  return keys;
}

std::string JoinedScript(const ProgramKeys& keys) {
  std::string joined;
  for (const std::string& script : keys.scripts) {
    if (script.empty()) continue;
    if (!joined.empty()) joined += ' ';
    joined += script;
  }
  return joined;
}
