#include "msdos/drives.h"

#include <chrono>
#include <thread>

#include "msdos/file_attributes.h"
#include "msdos/temp_drive_for_tests.h"
#include "msdos/text_stream.h"

namespace {

using DrivesTest = TempDriveTest;

// The host name a DOS name resolves to, "" when it names nothing yet.
std::string Found(const std::string& dosPath) {
  std::optional<msdos::HostPath> host = msdos::ResolvePath(dosPath);
  if (!host || !host->exists) return "";
  return host->path.substr(host->path.rfind('/') + 1);
}

// Names are matched without regard to case, through a listing of the
// directory that follows this layer's own changes and notices others'.
TEST_F(DrivesTest, NamesMatchInAnyCaseAcrossChanges) {
  Write("Input.K3", "x");
  EXPECT_EQ(Found("A:\\INPUT.k3"), "Input.K3");
  EXPECT_EQ(Found("A:\\NEW.TXT"), "");  // the listing is read now

  int s = msdos::OpenTextForAppending("A:\\New.Txt");
  ASSERT_GE(s, 0);
  msdos::CloseText(s);
  EXPECT_EQ(Found("A:\\NEW.TXT"), "New.Txt");

  ASSERT_TRUE(msdos::RenameFile("A:\\new.txt", "A:\\Moved.txt"));
  EXPECT_EQ(Found("A:\\NEW.TXT"), "");
  EXPECT_EQ(Found("A:\\MOVED.TXT"), "Moved.txt");

  ASSERT_TRUE(msdos::DeleteFile("A:\\MOVED.TXT"));
  EXPECT_EQ(Found("A:\\MOVED.TXT"), "");

  // Another program's changes, a clock tick later.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  Write("Other.txt", "y");
  EXPECT_EQ(Found("A:\\OTHER.TXT"), "Other.txt");
  std::filesystem::remove(HostPath("Input.K3"));
  EXPECT_EQ(Found("A:\\INPUT.K3"), "");
}

// Two names that differ only in case: removing one leaves the other found.
TEST_F(DrivesTest, NamesDifferingOnlyInCase) {
  Write("a.txt", "1");
  Write("A.Txt", "2");
  EXPECT_NE(Found("A:\\A.TXT"), "");
  ASSERT_TRUE(msdos::DeleteFile("A:\\a.txt"));
  EXPECT_EQ(Found("A:\\A.TXT"), "A.Txt");
  ASSERT_TRUE(msdos::DeleteFile("A:\\A.Txt"));
  EXPECT_EQ(Found("A:\\A.TXT"), "");
}

}  // namespace
