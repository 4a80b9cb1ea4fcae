#include "msdos/file_attributes.h"

#include <unistd.h>

#include "msdos/standard_devices.h"
#include "support/temp_drive_test.h"

namespace {

using FileAttributesTest = TempDriveTest;

TEST_F(FileAttributesTest, ReadOnlyIsTheOwnersWriteBit) {
  Write("F.TXT", "x");
  std::filesystem::create_directory(HostPath("DIR"));
  EXPECT_EQ(msdos::GetFileAttributes("A:\\F.TXT"), 0);
  EXPECT_EQ(msdos::GetFileAttributes("A:\\f.txt"), 0);
  EXPECT_EQ(msdos::GetFileAttributes("A:\\DIR"), msdos::kDirectoryAttribute);
  EXPECT_EQ(msdos::GetFileAttributes("A:\\MISSING"), -1);
  EXPECT_TRUE(msdos::SetFileAttributes("A:\\F.TXT", msdos::kReadOnlyAttribute));
  EXPECT_EQ(msdos::GetFileAttributes("A:\\F.TXT"), msdos::kReadOnlyAttribute);
  EXPECT_TRUE(msdos::SetFileAttributes("A:\\F.TXT", msdos::kNormalAttribute));
  EXPECT_EQ(msdos::GetFileAttributes("A:\\F.TXT"), 0);
  EXPECT_FALSE(msdos::SetFileAttributes("A:\\MISSING", msdos::kNormalAttribute));
}

TEST_F(FileAttributesTest, DeleteRefusesReadOnlyFilesAndDirectories) {
  Write("F.TXT", "x");
  std::filesystem::create_directory(HostPath("DIR"));
  Chmod("F.TXT", 0444);
  EXPECT_FALSE(msdos::DeleteFile("A:\\F.TXT"));
  EXPECT_TRUE(Exists("F.TXT"));
  EXPECT_FALSE(msdos::DeleteFile("A:\\DIR"));
  EXPECT_FALSE(msdos::DeleteFile("A:\\MISSING"));
  Chmod("F.TXT", 0644);
  EXPECT_TRUE(msdos::DeleteFile("A:\\F.TXT"));
  EXPECT_FALSE(Exists("F.TXT"));

  Write("DIR/G.TXT", "x");
  Chmod("DIR", 0555);
  EXPECT_FALSE(msdos::DeleteFile("A:\\DIR\\G.TXT"));
  EXPECT_TRUE(Exists("DIR/G.TXT"));
}

TEST_F(FileAttributesTest, RenameNeverReplacesATarget) {
  Write("A.TXT", "a");
  Write("b.txt", "b");
  EXPECT_FALSE(msdos::RenameFile("A:\\A.TXT", "A:\\B.TXT"));  // any case of its name
  EXPECT_EQ(Read("A.TXT"), "a");
  EXPECT_EQ(Read("b.txt"), "b");
  EXPECT_FALSE(msdos::RenameFile("A:\\MISSING", "A:\\C.TXT"));
  EXPECT_TRUE(msdos::RenameFile("A:\\a.txt", "A:\\C.TXT"));
  EXPECT_FALSE(Exists("A.TXT"));
  EXPECT_EQ(Read("C.TXT"), "a");
}

TEST(StandardDevices, ErrorOutputIsUtf8WithHostLineEnds) {
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  int saved = dup(2);
  dup2(pipeFds[1], 2);
  // "Error mode: " and ファイル in Shift-JIS, a byte that does not convert.
  bool ok = msdos::WriteStandard(2, "Error mode: \x83\x74\x83\x40\x83\x43\x83\x8B\xFF\r\n");
  dup2(saved, 2);
  close(saved);
  close(pipeFds[1]);
  char buffer[128];
  ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
  close(pipeFds[0]);
  EXPECT_TRUE(ok);
  EXPECT_EQ(std::string(buffer, static_cast<size_t>(n > 0 ? n : 0)),
            "Error mode: \xE3\x83\x95\xE3\x82\xA1\xE3\x82\xA4\xE3\x83\xAB\xEF\xBF\xBD\n");
  EXPECT_FALSE(msdos::WriteStandard(3, "x"));
}

}  // namespace
