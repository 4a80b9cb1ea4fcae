// For unit tests: drive A: mapped to a fresh temporary directory, removed
// with everything in it afterwards.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>

#include "msdos/drives.h"
#include "msdos/files.h"
#include "support/temp_dir.h"

class TempDriveTest : public testing::Test {
 protected:
  // Table tests call SetUp and TearDown again for each case; a second
  // SetUp starts from a new directory.
  void SetUp() override {
    dir = std::make_unique<TempDir>();
    dir_ = dir->path();
    msdos::ResetFiles();
    msdos::ResetDrives();
    msdos::MapDrive('A', dir_, msdos::DriveKind::Fixed);
  }
  void TearDown() override {
    msdos::ResetFiles();
    dir.reset();
  }

  std::string HostPath(const std::string& name) const { return dir_ + "/" + name; }
  void Write(const std::string& name, const std::string& bytes) const { dir->Write(name, bytes); }
  std::string Read(const std::string& name) const { return dir->Read(name); }
  bool Exists(const std::string& name) const { return dir->Exists(name); }
  void Chmod(const std::string& name, mode_t mode) const { chmod(HostPath(name).c_str(), mode); }

  std::unique_ptr<TempDir> dir;
  std::string dir_;
};
