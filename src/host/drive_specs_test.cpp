#include "host/drive_specs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "msdos/drives.h"
#include "support/temp_dir.h"

namespace {

TEST(DriveSpecs, AtMostFourFloppyDrives) {
  TempDir dir;
  struct Case {
    std::string fromEnv;
    std::vector<std::string> fromOptions;
    bool accepted;
  };
  std::vector<Case> cases{
      {"", {"B=b,floppy", "C=c,floppy", "D=d,floppy", "E=e,floppy"}, true},
      {"", {"B=b,floppy", "C=c,floppy", "D=d,floppy", "E=e,floppy", "F=f,floppy"}, false},
      {"B=b,floppy;C=c,floppy;D=d,floppy", {"E=e,floppy", "F=f,floppy"}, false},
      // An option that maps a letter of the variable again replaces it.
      {"B=b,floppy;C=c,floppy;D=d,floppy;E=e,floppy", {"E=" + dir.path()}, true},
      {"B=b,floppy;C=c,floppy;D=d,floppy;E=e,floppy", {"F=f,floppy"}, false},
  };
  for (const Case& c : cases) {
    std::string error = host::MapDrives(dir.path(), c.fromEnv, c.fromOptions);
    EXPECT_EQ(error.empty(), c.accepted) << c.fromEnv << " " << error;
  }
}

}  // namespace
