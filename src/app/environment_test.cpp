/*
 * Boots a machine with known variables and checks value lookup and the program path behind them.
 */
#include "app/environment.h"

#include <gtest/gtest.h>

#include "support/test_machine.h"

namespace {

TEST(GetEnvValue, PrefixMatchAndSkippedSeparators) {
  TempDir dir;
  // VEZ_ADDX stands before VEZ_ADD on purpose: the prefix match stops there, and the value keeps
  // the leftover "X=".
  BootTestMachine(dir, {"PATH=/bin", "VEZ_ADDX=A:\\X\\", "VEZ_ADD=A:\\KX\\", "KXDEF= =\t A:\\SET",
                        "EMPTY=", "lower=1"});
  EXPECT_EQ(GetEnvValue("VEZ_ADD"), "X=A:\\X\\");  // the first string that starts with the name
  EXPECT_EQ(GetEnvValue("KXDEF"), "A:\\SET");
  EXPECT_EQ(GetEnvValue("EMPTY"), "");
  EXPECT_EQ(GetEnvValue("LOWER"), std::nullopt);  // case counts
  EXPECT_EQ(GetEnvValue("NOPE"), std::nullopt);
  EXPECT_EQ(GetProgramPath(), "A:\\KXCV.EXE");
}

TEST(GetEnvValue, EmptyEnvironmentStillHasThePath) {
  TempDir dir;
  // With no variables, the path must still be found behind the empty list.
  BootTestMachine(dir, {}, "A:\\TOOLS\\CONV.EXE");
  EXPECT_EQ(GetEnvValue("PATH"), std::nullopt);
  EXPECT_EQ(GetProgramPath(), "A:\\TOOLS\\CONV.EXE");
}

}  // namespace
