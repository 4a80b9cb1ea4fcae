#include "msdos/failure_record.h"

#include "msdos/file_attributes.h"
#include "msdos/text_stream.h"
#include "support/temp_drive_test.h"

namespace {

using FailureRecordTest = TempDriveTest;

// A refused rename names both files (in UTF-8) and the reason.
TEST_F(FailureRecordTest, RenameFailuresAndTheirReasons) {
  Write("A.TXT", "a");
  Write("B.TXT", "b");
  std::filesystem::create_directory(HostPath("RO"));
  Chmod("RO", 0555);
  struct Case {
    const char* from;
    const char* to;
    const char* failure;
  } cases[] = {
      {"A:\\MISSING", "A:\\X", "renaming A:\\MISSING to A:\\X failed: No such file or directory"},
      {"A:\\\x95\x5C.TXT", "A:\\X", "renaming A:\\\xE8\xA1\xA8.TXT to A:\\X failed: No such file or directory"},
      {"A:\\A.TXT", "A:\\b.txt", "renaming A:\\A.TXT to A:\\b.txt failed: File exists"},
      {"A:\\A.TXT", "A:\\RO\\A.TXT", "renaming A:\\A.TXT to A:\\RO\\A.TXT failed: Permission denied"},
      {"A:\\A.TXT", "A:\\*.TXT", "renaming A:\\A.TXT to A:\\*.TXT failed: Invalid argument"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(msdos::RenameFile(c.from, c.to));
    EXPECT_EQ(msdos::FirstFailure(), c.failure);
    msdos::ClearFailures();
  }
  EXPECT_TRUE(msdos::RenameFile("A:\\A.TXT", "A:\\C.TXT"));
  EXPECT_EQ(msdos::FirstFailure(), "");
}

// The first failure of the run is the one kept, whatever follows; a new
// run forgets it.
TEST_F(FailureRecordTest, FirstWriteFailureIsKept) {
  int s = msdos::OpenTextForAppending("A:\\OK.TXT");
  EXPECT_TRUE(msdos::WriteText(s, "fine\n"));
  EXPECT_TRUE(msdos::CloseText(s));
  EXPECT_EQ(msdos::FirstFailure(), "");

  msdos::MapDrive('D', "/dev", msdos::DriveKind::Fixed);
  s = msdos::OpenTextForAppending("D:\\full");
  ASSERT_GE(s, 0);
  EXPECT_TRUE(msdos::WriteText(s, "buffered\n"));
  EXPECT_FALSE(msdos::CloseText(s));
  const std::string full = "writing D:\\full failed: No space left on device";
  EXPECT_EQ(msdos::FirstFailure(), full);
  EXPECT_FALSE(msdos::RenameFile("A:\\MISSING", "A:\\X"));
  EXPECT_EQ(msdos::FirstFailure(), full);

  msdos::ResetFiles();
  EXPECT_EQ(msdos::FirstFailure(), "");
}

}  // namespace
