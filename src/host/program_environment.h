// Which of the host's environment strings reach the program's DOS
// environment block, which holds less than a Linux environment can.
#pragma once

#include <string>
#include <vector>

namespace host {

// The strings for the block, in Shift-JIS and in the host's order, within
// `room` bytes (each string with its NUL). The program reads VEZ_ADD and
// KXDEF, each as the first string that begins with the name, so those two
// are given their room first and must reach it as they are: where one
// would be left out or has no Shift-JIS form, `error` says so and nothing
// is chosen. Any other string that does not fit is left out.
struct ProgramEnvironment {
  std::vector<std::string> strings;
  std::string error;  // one line, empty when the program's variables fit
};
ProgramEnvironment ChooseProgramEnvironment(char** environment, size_t room);

}  // namespace host
