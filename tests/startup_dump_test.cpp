// kxcv --dump-startup in a temporary start directory: the start-up state a
// user gets from arguments, environment variables and settings files.
#include <gtest/gtest.h>

#include "support/kxcv_run.h"
#include "support/temp_dir.h"

namespace {

KxcvResult Dump(const TempDir& dir, std::vector<std::string> programArgs = {},
                std::map<std::string, std::string> env = {}) {
  KxcvRun run{dir.path(), {"--dump-startup"}, env, ""};
  run.args.insert(run.args.end(), programArgs.begin(), programArgs.end());
  return RunKxcv(run);
}

TEST(StartupDump, NoArgumentsNoEnvironment) {
  TempDir dir;
  KxcvResult r = Dump(dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(DumpValue(r.out, "Mode"), "1");
  EXPECT_EQ(DumpValue(r.out, "InputNames[1]"), "A:\\KXmadd.DAT");
  EXPECT_EQ(DumpValue(r.out, "OutputNames[1]"), "A:\\KXmadd.K3");
  EXPECT_EQ(DumpValue(r.out, "OwnSettingsName"), "KXCV.def");
}

}  // namespace
