// kxcv's drive mappings: what the host refuses before the program starts.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/kxcv_run.h"
#include "support/temp_dir.h"

namespace {

TEST(DriveMapping, AFifthFloppyDriveIsAHostError) {
  TempDir dir;
  struct Case {
    std::vector<std::string> drives;
    std::string env;
    bool refused;
  };
  std::vector<Case> cases{
      {{"B=b,floppy", "C=c,floppy", "D=d,floppy", "E=e,floppy"}, "", false},
      {{"B=b,floppy", "C=c,floppy", "D=d,floppy", "E=e,floppy", "F=f,floppy"}, "", true},
      {{"F=f,floppy"}, "B=b,floppy;C=c,floppy;D=d,floppy;E=e,floppy", true},
  };
  for (const Case& c : cases) {
    KxcvRun run{dir.path(), {"--display=headless", "--keys=@text:t.txt ESC"}, {}, ""};
    for (const std::string& d : c.drives) run.args.push_back("--drive=" + d);
    if (!c.env.empty()) run.env["KXCV_DRIVES"] = c.env;
    KxcvResult r = RunKxcv(run);
    if (c.refused) {
      EXPECT_EQ(r.exitCode, 2) << r.err;
      EXPECT_EQ(r.err, "kxcv: at most 4 floppy drives can be mapped\n");
      EXPECT_FALSE(dir.Exists("t.txt"));  // the program never ran
    } else {
      EXPECT_TRUE(dir.Exists("t.txt")) << r.err;
    }
    std::filesystem::remove(dir / "t.txt");
  }
}

}  // namespace
