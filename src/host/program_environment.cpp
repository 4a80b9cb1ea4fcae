#include "host/program_environment.h"

#include <optional>
#include <string_view>

#include "host/keys/key_script.h"
#include "host/machine_setup.h"
#include "pc98/charset.h"

namespace host {
namespace {

// The names the program asks GetEnvValue for. It takes the first string
// that begins with the name, so VEZ_ADDX placed first stands for VEZ_ADD.
constexpr std::string_view kProgramVariables[] = {"VEZ_ADD", "KXDEF"};

std::string NameOf(std::string_view s) { return Printable(s.substr(0, s.find('=')), 40); }

}  // namespace

ProgramEnvironment ChooseProgramEnvironment(char** environment, size_t room) {
  std::vector<std::string> host;
  for (char** e = environment; e && *e; ++e) host.emplace_back(*e);

  // The program's own strings: converted exactly, or the program would see
  // other bytes (a UTF-8 é passed as it is reads as two katakana) and name
  // another directory.
  std::vector<std::optional<std::string>> chosen(host.size());
  size_t reserved = 0;
  std::string first;  // the name of the one given its room before
  for (std::string_view name : kProgramVariables) {
    for (size_t i = 0; i < host.size(); ++i) {
      if (host[i].compare(0, name.size(), name) != 0) continue;
      std::optional<std::string> sjis = pc98::Utf8ToSjis(host[i]);
      if (!sjis) {
        return {{}, "the environment variable " + NameOf(host[i]) +
                        " has a character with no Shift-JIS form (or bytes that are not UTF-8), "
                        "so the program cannot be given its value"};
      }
      if (reserved + sjis->size() + 1 > room) {
        std::string beside = first.empty() ? "" : " beside " + first + "'s " + std::to_string(reserved);
        return {{}, "the environment variable " + NameOf(host[i]) + " is too long for the program's DOS environment (" +
                        std::to_string(sjis->size() + 1) + " bytes" + beside + ", of at most " + std::to_string(room) +
                        "), so the program would not see it"};
      }
      reserved += sjis->size() + 1;
      first = NameOf(host[i]);
      chosen[i] = std::move(sjis);
      break;
    }
  }

  // The rest in order, while they fit beside the room given away: a string
  // that does not convert goes as its bytes, as it names nothing the
  // program looks for.
  ProgramEnvironment result;
  size_t left = room - reserved;
  for (size_t i = 0; i < host.size(); ++i) {
    if (chosen[i]) {
      result.strings.push_back(std::move(*chosen[i]));
      continue;
    }
    std::string s = ToSjisOrBytes(host[i]);
    // An empty string would end the list early and hide what follows.
    if (s.empty() || s.size() + 1 > left) continue;
    left -= s.size() + 1;
    result.strings.push_back(std::move(s));
  }
  return result;
}

}  // namespace host
