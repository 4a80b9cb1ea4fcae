// For unit tests: drive A: mapped to a fresh temporary directory, removed
// with everything in it afterwards.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "msdos/drives.h"
#include "msdos/files.h"

class TempDriveTest : public testing::Test {
 protected:
  // Table tests call SetUp and TearDown again for each case; a second
  // SetUp first removes what the first made.
  void SetUp() override {
    RemoveDir();
    std::string pattern = (std::filesystem::temp_directory_path() / "kxcv-unit-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    msdos::ResetFiles();
    msdos::ResetDrives();
    msdos::MapDrive('A', dir_, msdos::DriveKind::Fixed);
  }
  void TearDown() override {
    msdos::ResetFiles();
    RemoveDir();
  }
  ~TempDriveTest() override { RemoveDir(); }

  void RemoveDir() {
    if (dir_.empty()) return;
    std::error_code ec;
    for (auto& e : std::filesystem::recursive_directory_iterator(dir_, ec))
      std::filesystem::permissions(e.path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(dir_, ec);
    dir_.clear();
  }

  std::string HostPath(const std::string& name) const { return dir_ + "/" + name; }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(HostPath(name), std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(HostPath(name), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  bool Exists(const std::string& name) const {
    struct stat st;
    return lstat(HostPath(name).c_str(), &st) == 0;
  }
  void Chmod(const std::string& name, mode_t mode) const { chmod(HostPath(name).c_str(), mode); }

  std::string dir_;
};
