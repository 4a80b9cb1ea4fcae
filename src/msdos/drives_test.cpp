#include "msdos/drives.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "msdos/file_attributes.h"
#include "support/temp_drive_test.h"
#include "msdos/text_stream.h"
#include "support/temp_dir.h"

namespace {

struct ResolveCase {
  const char* dosPath;
  const char* hostRelative;  // nullptr: not resolvable
  bool exists;
};

TEST(Drives, ResolvePath) {
  TempDir a, b;
  a.Write("Sub/KXmadd.DAT", "x");
  a.Write("Sub/kxmadd.dat", "y");  // an exact match wins over another case
  a.Write("Other/File.TXT", "z");
  a.Write("\xE8\xA1\xA8/x", "w");  // 表: its Shift-JIS trail byte is '\'
  b.Write("ON_B", "b");
  msdos::ResetDrives();
  msdos::MapDrive('A', a.path(), msdos::DriveKind::Fixed);
  msdos::MapDrive('b', b.path() + "/", msdos::DriveKind::Fixed);

  const ResolveCase cases[] = {
      {"A:\\Sub\\KXmadd.DAT", "/Sub/KXmadd.DAT", true},
      {"A:\\SUB\\kxmadd.dat", "/Sub/kxmadd.dat", true},
      {"a:/sub/KXMADD.DAT", "/Sub/KXmadd.DAT", true},  // no exact match: the first name in byte order
      {"\\other\\file.txt", "/Other/File.TXT", true},  // the current drive
      {"other\\file.txt", "/Other/File.TXT", true},
      {"A:\\Other\\..\\..\\..\\Other\\.\\FILE.TXT", "/Other/File.TXT", true},  // never above the root
      {"A:\\Other\\New.K3", "/Other/New.K3", false},  // may be created, as named
      {"A:\\Missing\\New.K3", nullptr, false},
      {"A:\\", "", true},
      {"A:\\\x95\x5C\\x", "/\xE8\xA1\xA8/x", true},
      {"A:\\\xFF\xFF", nullptr, false},  // no UTF-8 form: names no file
      {"B:ON_B", "", true},
      {"C:\\X", nullptr, false},  // unmapped
      {"1:\\X", nullptr, false},
  };
  // Alone, then twice inside a lookup run (the second time from the
  // listings the first one read): the same answers.
  for (int pass = 0; pass < 3; ++pass) {
    if (pass == 1) msdos::BeginLookupRun();
    for (const ResolveCase& c : cases) {
      SCOPED_TRACE(std::string(c.dosPath) + " pass " + std::to_string(pass));
      std::optional<msdos::HostPath> r = msdos::ResolvePath(c.dosPath);
      if (!c.hostRelative) {
        EXPECT_FALSE(r.has_value());
        continue;
      }
      ASSERT_TRUE(r.has_value());
      std::string root = std::string(c.dosPath).rfind("B:", 0) == 0 ? b.path() + "/ON_B" : a.path();
      EXPECT_EQ(r->path, root + c.hostRelative);
      EXPECT_EQ(r->exists, c.exists);
    }
    // A name without a drive is the current drive's, also when the same
    // name was asked about on another drive just before.
    ASSERT_TRUE(msdos::SetCurrentDrive(1));
    std::optional<msdos::HostPath> onB = msdos::ResolvePath("on_b");
    ASSERT_TRUE(msdos::SetCurrentDrive(0));
    std::optional<msdos::HostPath> onA = msdos::ResolvePath("on_b");
    ASSERT_TRUE(onB && onA);
    EXPECT_EQ(onB->path, b.path() + "/ON_B");
    EXPECT_TRUE(onB->exists);
    EXPECT_EQ(onA->path, a.path() + "/on_b");
    EXPECT_FALSE(onA->exists);
  }
  msdos::EndLookupRun();
}

TEST(Drives, NulDeviceInAnyDirectory) {
  TempDir a;
  a.MakeDir("D");
  msdos::ResetDrives();
  msdos::MapDrive('A', a.path(), msdos::DriveKind::Fixed);
  for (const char* p : {"NUL", "A:\\D\\nul", "A:\\D\\NUL.TXT"}) {
    std::optional<msdos::HostPath> r = msdos::ResolvePath(p);
    ASSERT_TRUE(r.has_value()) << p;
    EXPECT_TRUE(r->nulDevice) << p;
  }
  EXPECT_FALSE(msdos::ResolvePath("A:\\NULL")->nulDevice);
}

}  // namespace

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

// Inside a lookup run the listing follows this layer's changes without
// asking the host; another program's file made meanwhile is seen once the
// run has ended, and the rename onto its name still fails.
TEST_F(DrivesTest, LookupRunFollowsOwnChanges) {
  Write("Input.K3", "x");
  msdos::BeginLookupRun();
  EXPECT_EQ(Found("A:\\input.k3"), "Input.K3");
  EXPECT_EQ(Found("A:\\NEW.TXT"), "");
  int s = msdos::OpenTextForAppending("A:\\New.Txt");
  ASSERT_GE(s, 0);
  msdos::CloseText(s);
  EXPECT_EQ(Found("A:\\NEW.TXT"), "New.Txt");
  ASSERT_TRUE(msdos::RenameFile("A:\\new.txt", "A:\\Moved.txt"));
  EXPECT_EQ(Found("A:\\NEW.TXT"), "");
  EXPECT_EQ(Found("A:\\moved.TXT"), "Moved.txt");
  ASSERT_TRUE(msdos::DeleteFile("A:\\MOVED.TXT"));
  EXPECT_EQ(Found("A:\\MOVED.TXT"), "");

  Write("Other.txt", "y");
  s = msdos::OpenTextForAppending("A:\\Made.txt");
  ASSERT_GE(s, 0);
  msdos::CloseText(s);
  EXPECT_FALSE(msdos::RenameFile("A:\\Made.txt", "A:\\Other.txt"));
  EXPECT_EQ(Read("Other.txt"), "y");
  msdos::EndLookupRun();
  EXPECT_EQ(Found("A:\\OTHER.TXT"), "Other.txt");
  EXPECT_EQ(Found("A:\\MADE.TXT"), "Made.txt");
}

// What a path resolved to inside a run is dropped by a change to a name on
// its way, whichever drive or link it was resolved through, and kept over
// changes to other names.
TEST_F(DrivesTest, LookupRunForgetsResolutionsThroughChangedNames) {
  Write("D/Keep.txt", "k");
  std::filesystem::create_directory_symlink(HostPath("D"), HostPath("L"));
  msdos::MapDrive('B', HostPath("D"), msdos::DriveKind::Fixed);
  msdos::BeginLookupRun();
  EXPECT_EQ(Found("B:\\NEW.TXT"), "");
  EXPECT_EQ(Found("A:\\L\\NEW.TXT"), "");
  EXPECT_EQ(Found("A:\\D\\KEEP.TXT"), "Keep.txt");
  int s = msdos::OpenTextForAppending("A:\\D\\New.Txt");
  ASSERT_GE(s, 0);
  msdos::CloseText(s);
  EXPECT_EQ(Found("B:\\NEW.TXT"), "New.Txt");
  EXPECT_EQ(Found("A:\\L\\NEW.TXT"), "New.Txt");
  EXPECT_EQ(Found("A:\\D\\KEEP.TXT"), "Keep.txt");
  ASSERT_TRUE(msdos::DeleteFile("B:\\Keep.txt"));
  EXPECT_EQ(Found("A:\\D\\KEEP.TXT"), "");
  msdos::EndLookupRun();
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

// Two names of one entry: any case, "." and "..", another drive on the
// same directory, a link to the directory. A link in the last place is an
// entry of its own.
TEST_F(DrivesTest, SameHostEntry) {
  Write("D/X.bak", "x");
  Write("D/X.K3", "y");
  std::filesystem::create_directory_symlink(HostPath("D"), HostPath("L"));
  std::filesystem::create_symlink(HostPath("D/X.bak"), HostPath("D/LINK.bak"));
  msdos::MapDrive('B', HostPath("D"), msdos::DriveKind::Fixed);
  struct Case {
    const char* a;
    const char* b;
    bool same;
  } cases[] = {
      {"A:\\D\\X.bak", "a:\\d\\x.BAK", true},      {"A:\\D\\X.bak", "A:\\D\\..\\D\\.\\X.bak", true},
      {"A:\\D\\X.bak", "B:\\X.BAK", true},           {"A:\\D\\X.bak", "A:\\L\\X.bak", true},
      {"A:\\D\\NEW.$$$", "A:\\L\\new.$$$", true},   {"A:\\D\\X.bak", "A:\\D\\X.K3", false},
      {"A:\\D\\X.bak", "A:\\D\\LINK.bak", false},  {"A:\\D\\X.bak", "C:\\X.bak", false},
      {"A:\\D\\X.bak", "A:\\NO\\X.bak", false},    {"A:\\D\\NUL", "A:\\D\\NUL", false},
  };
  for (const Case& c : cases) EXPECT_EQ(msdos::SameHostEntry(c.a, c.b), c.same) << c.a << " " << c.b;
  // Inside a lookup run, with the canonical directories kept: the same.
  msdos::BeginLookupRun();
  for (int pass = 0; pass < 2; ++pass)
    for (const Case& c : cases) EXPECT_EQ(msdos::SameHostEntry(c.a, c.b), c.same) << c.a << " " << c.b;
  msdos::EndLookupRun();
}

}  // namespace
