/*
 * Runs the handle calls against real files in a temporary host directory mapped as drive A:. The
 * fixture resets handles before each test, so none left open by an earlier one skews the count of
 * free handles.
 */
#include "msdos/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "msdos/drives.h"
#include "support/temp_dir.h"

namespace {

class Files : public ::testing::Test {
 protected:
  void SetUp() override {
    msdos::ResetFiles();
    msdos::ResetDrives();
    msdos::MapDrive('A', dir.path(), msdos::DriveKind::Fixed);
  }
  TempDir dir;
};

TEST_F(Files, ReadsAFileInPieces) {
  dir.Write("F.TXT", "hello world");
  int h = msdos::OpenFile("A:\\f.txt");
  // Handles 0 to 4 are DOS's standard devices, so a file's first possible handle is 5.
  ASSERT_GE(h, 5);
  uint8_t buf[8];
  EXPECT_EQ(msdos::ReadFile(h, buf, 8), 8);
  EXPECT_EQ(msdos::ReadFile(h, buf, 8), 3);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), 3), "rld");
  EXPECT_EQ(msdos::ReadFile(h, buf, 8), 0);
  EXPECT_TRUE(msdos::CloseFile(h));
  EXPECT_FALSE(msdos::CloseFile(h));
  EXPECT_EQ(msdos::ReadFile(h, buf, 8), -1);
}

TEST_F(Files, WhatCannotBeOpenedForReading) {
  dir.MakeDir("DIR");
  dir.Write("LOCKED", "secret");
  // Must fail for root too, whom the host itself would let read a mode 0 file.
  chmod((dir / "LOCKED").c_str(), 0);
  ASSERT_EQ(symlink((dir / "gone").c_str(), (dir / "DANGLING").c_str()), 0);
  // With no writer, a plain blocking open of this FIFO would hang the test.
  ASSERT_EQ(mkfifo((dir / "FIFO").c_str(), 0600), 0);
  for (const char* p : {"A:\\DIR", "A:\\LOCKED", "A:\\DANGLING", "A:\\FIFO", "A:\\MISSING", "Q:\\X"})
    EXPECT_EQ(msdos::OpenFile(p), -1) << p;
}

TEST_F(Files, NulDeviceReadsNothing) {
  int h = msdos::OpenFile("A:\\NUL");
  ASSERT_GE(h, 5);
  uint8_t buf[4];
  EXPECT_EQ(msdos::ReadFile(h, buf, 4), 0);
  EXPECT_TRUE(msdos::CloseFile(h));
}

TEST_F(Files, HandlesRunOutAndComeBack) {
  dir.Write("F", "x");
  std::vector<int> handles;
  for (int h; (h = msdos::OpenFile("F")) >= 0;) handles.push_back(h);
  EXPECT_EQ(handles.size(), 20u);
  EXPECT_TRUE(msdos::CloseFile(handles.back()));
  // The table was full, so the handle just closed is the only one free.
  EXPECT_EQ(msdos::OpenFile("F"), handles.back());
}

}  // namespace
