#include "host/program_environment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

host::ProgramEnvironment Choose(std::vector<std::string> strings, size_t room) {
  std::vector<char*> environment;
  for (std::string& s : strings) environment.push_back(s.data());
  environment.push_back(nullptr);
  return host::ChooseProgramEnvironment(environment.data(), room);
}

std::string Filled(const std::string& name, size_t bytes) {
  return name + "=" + std::string(bytes - name.size() - 2, 'x');  // `bytes` with its NUL
}

TEST(ProgramEnvironment, TheStringsGoInOrderInShiftJis) {
  host::ProgramEnvironment e = Choose({"A=1", "VEZ_ADD=A:\\住所\\", "N=\xff", "KXDEF=B:\\"}, 100);
  EXPECT_EQ(e.error, "");
  // A string that does not convert and is none of the program's goes as
  // its bytes.
  EXPECT_EQ(e.strings, (std::vector<std::string>{"A=1", "VEZ_ADD=A:\\\x8f\x5a\x8f\x8a\\", "N=\xff", "KXDEF=B:\\"}));
}

TEST(ProgramEnvironment, TheProgramsVariablesHaveTheirRoomFirst) {
  constexpr size_t kRoom = 1000;
  // BIG comes first and would leave no room for VEZ_ADD; it is left out,
  // and the small strings after it still fit.
  host::ProgramEnvironment e =
      Choose({Filled("BIG", kRoom - 20), "VEZ_ADD=A:\\DATA\\", Filled("SMALL", 20), "KXDEF=A:\\SET"}, kRoom);
  EXPECT_EQ(e.error, "");
  EXPECT_EQ(e.strings, (std::vector<std::string>{"VEZ_ADD=A:\\DATA\\", Filled("SMALL", 20), "KXDEF=A:\\SET"}));
  // Exactly the room is enough.
  EXPECT_EQ(Choose({Filled("VEZ_ADD", kRoom)}, kRoom).error, "");
}

TEST(ProgramEnvironment, AVariableTheProgramWouldNotSeeAsItIsIsRefused) {
  constexpr size_t kRoom = 1000;
  struct Case {
    std::vector<std::string> strings;
    std::string named;  // the variable the error names
  } cases[] = {
      {{"PATH=/bin", Filled("VEZ_ADD", kRoom + 1)}, "VEZ_ADD"},
      {{Filled("KXDEF", kRoom + 1), "A=1"}, "KXDEF"},
      // Each fits alone, not both.
      {{Filled("KXDEF", 600), Filled("VEZ_ADD", 600)}, "KXDEF"},
      // The program takes the first string that begins with the name.
      {{Filled("VEZ_ADDX", kRoom + 1), "VEZ_ADD=A:\\DATA\\"}, "VEZ_ADDX"},
      {{"VEZ_ADD=A:\\caf\xc3\xa9\\"}, "VEZ_ADD"},  // é has no Shift-JIS form
      {{"KXDEF=A:\\\xff"}, "KXDEF"},                // not UTF-8
  };
  for (const Case& c : cases) {
    host::ProgramEnvironment e = Choose(c.strings, kRoom);
    EXPECT_TRUE(e.strings.empty()) << c.named;
    EXPECT_NE(e.error.find("variable " + c.named + " "), std::string::npos) << e.error;
  }
}

}  // namespace
