#include "msdos/file_attributes.h"

#include "msdos/failure_record.h"

#include <unistd.h>

#include "msdos/standard_devices.h"
#include "msdos/text_stream.h"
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

// Inside a lookup run a directory made read-only through this layer
// takes no new file, though it took one just before.
TEST_F(FileAttributesTest, ReadOnlyDirectoryInsideALookupRun) {
  std::filesystem::create_directory(HostPath("DIR"));
  msdos::BeginLookupRun();
  int s = msdos::OpenTextForAppending("A:\\DIR\\ONE.TXT");
  ASSERT_GE(s, 0);
  msdos::CloseText(s);
  ASSERT_TRUE(msdos::SetFileAttributes("A:\\DIR", msdos::kReadOnlyAttribute));
  EXPECT_LT(msdos::OpenTextForAppending("A:\\DIR\\TWO.TXT"), 0);
  EXPECT_FALSE(msdos::RenameFile("A:\\DIR\\ONE.TXT", "A:\\DIR\\MOVED.TXT"));
  msdos::EndLookupRun();
  EXPECT_FALSE(Exists("DIR/TWO.TXT"));
  EXPECT_TRUE(Exists("DIR/ONE.TXT"));
  Chmod("DIR", 0755);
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

// An exchange swaps two files' contents under their names, in any case of
// the names; a missing file or a directory on either side refuses it,
// names the reason and changes nothing.
TEST_F(FileAttributesTest, ExchangeSwapsTwoFilesOrNothing) {
  Write("A.TXT", "a");
  Write("b.txt", "b");
  std::filesystem::create_directory(HostPath("D"));
  EXPECT_TRUE(msdos::ExchangeFiles("A:\\a.txt", "A:\\B.TXT"));
  EXPECT_EQ(Read("A.TXT"), "b");
  EXPECT_EQ(Read("b.txt"), "a");
  struct Case {
    const char* other;
    const char* failure;
  } cases[] = {
      {"A:\\MISSING", "exchanging A:\\A.TXT and A:\\MISSING failed: No such file or directory"},
      {"A:\\D", "exchanging A:\\A.TXT and A:\\D failed: Is a directory"},
  };
  for (const Case& c : cases) {
    msdos::ClearFailures();
    EXPECT_FALSE(msdos::ExchangeFiles("A:\\A.TXT", c.other));
    EXPECT_EQ(msdos::FirstFailure(), c.failure);
    EXPECT_EQ(Read("A.TXT"), "b");
  }
  EXPECT_TRUE(std::filesystem::is_directory(HostPath("D")));
}

// As on DOS, no file is created or renamed under a name holding "*" or
// "?", wherever in the path; a kanji whose trail byte is '\' is no wildcard.
TEST_F(FileAttributesTest, NoNewNameHoldsAWildcard) {
  Write("A.TXT", "a");
  std::filesystem::create_directory(HostPath("D"));
  struct Case {
    const char* dosPath;
    const char* hostName;
    bool allowed;
  } cases[] = {
      {"A:\\*.DAT", "*.DAT", false},     {"A:\\?.K3", "?.K3", false},      {"A:\\KXmadd.$$?", "KXmadd.$$?", false},
      {"A:\\D\\OUT*", "D/OUT*", false}, {"A:\\\x95\x5C.K3", "\xE8\xA1\xA8.K3", true},
  };
  for (const Case& c : cases) {
    int stream = msdos::OpenTextForAppending(c.dosPath);
    EXPECT_EQ(stream >= 0, c.allowed) << c.dosPath;
    msdos::CloseText(stream);
    EXPECT_EQ(Exists(c.hostName), c.allowed) << c.dosPath;
    if (c.allowed) std::filesystem::remove(HostPath(c.hostName));
    EXPECT_EQ(msdos::RenameFile("A:\\A.TXT", c.dosPath), c.allowed) << c.dosPath;
    EXPECT_EQ(Exists(c.hostName), c.allowed) << c.dosPath;
    if (c.allowed) {
      ASSERT_TRUE(msdos::RenameFile(c.dosPath, "A:\\A.TXT"));
    }
    EXPECT_EQ(Read("A.TXT"), "a") << c.dosPath;
  }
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
