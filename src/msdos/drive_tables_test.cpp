#include "msdos/drive_tables.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "msdos/console.h"
#include "msdos/drives.h"
#include "msdos/files.h"
#include "pc98/floppy_controllers.h"
#include "pc98/interrupts.h"
#include "pc98/keyboard_bios.h"
#include "pc98/memory.h"
#include "pc98/ports.h"
#include "support/temp_dir.h"

namespace {

struct Mapping {
  char letter;
  const char* dir;  // under the test's directory; made unless it names a floppy
  msdos::DriveKind kind;
};

class DriveTables : public ::testing::Test {
 protected:
  void Boot(const std::vector<Mapping>& mappings) {
    pc98::ResetMemory();
    pc98::ResetInterrupts();
    msdos::ResetFiles();
    msdos::ResetDrives();
    pc98::ResetFloppyControllers();
    for (const Mapping& m : mappings) {
      if (m.kind != msdos::DriveKind::Floppy) std::filesystem::create_directories(root / m.dir);
      msdos::MapDrive(m.letter, root / m.dir, m.kind);
    }
    msdos::SetUpDriveTables();
  }
  void TearDown() override { pc98::SetPollWatch(nullptr); }

  static uint8_t DeviceAddress(int drive) {
    uint16_t table = pc98::PeekWord(msdos::kDosWorkSegment, msdos::kDriveTablePointer);
    return pc98::Peek(msdos::kDosWorkSegment, static_cast<uint16_t>(table + 2 * drive + 1));
  }
  static bool NulOpens(char letter) {
    std::string path = std::string(1, letter) + ":\\NUL";
    int h = msdos::OpenFile(path);
    if (h < 0) return false;
    msdos::CloseFile(h);
    return true;
  }
  // ST3 of the first controller for a unit.
  static uint8_t Sense(uint8_t unit) {
    pc98::Out(0x92, 0x04);
    pc98::Out(0x92, unit);
    return pc98::In(0x92);
  }

  TempDir dir;
  std::filesystem::path root{dir.path()};
};

TEST_F(DriveTables, DeviceAddressesCountAndNulDevices) {
  dir.MakeDir("b");  // B: holds a disk
  Boot({{'A', "a", msdos::DriveKind::Fixed},
        {'B', "b", msdos::DriveKind::Floppy},
        {'D', "d", msdos::DriveKind::Cdrom},
        {'F', "f", msdos::DriveKind::Floppy},  // no disk in
        {'G', "g", msdos::DriveKind::Fixed}});
  EXPECT_EQ(msdos::SelectDrive(msdos::GetCurrentDrive()), 7);
  struct Case {
    char letter;
    uint8_t address;
    bool nul;
  };
  for (const Case& c : std::vector<Case>{{'A', 0x80, true},
                                         {'B', 0x90, true},
                                         {'C', 0x00, false},
                                         {'D', 0x00, true},
                                         {'E', 0x00, false},
                                         {'F', 0x91, false},
                                         {'G', 0x80, true},
                                         {'H', 0x00, false},
                                         {'Z', 0x00, false}}) {
    EXPECT_EQ(DeviceAddress(c.letter - 'A'), c.address) << c.letter;
    EXPECT_EQ(NulOpens(c.letter), c.nul) << c.letter;
  }
}

TEST_F(DriveTables, FloppyAddressesFollowTheLetters) {
  Boot({{'A', "a", msdos::DriveKind::Fixed},
        {'H', "h", msdos::DriveKind::Floppy},
        {'C', "c", msdos::DriveKind::Floppy},
        {'E', "e", msdos::DriveKind::Fixed},
        {'F', "f", msdos::DriveKind::Floppy},
        {'D', "d", msdos::DriveKind::Floppy}});
  EXPECT_EQ(DeviceAddress(2), 0x90);
  EXPECT_EQ(DeviceAddress(3), 0x91);
  EXPECT_EQ(DeviceAddress(4), 0x80);
  EXPECT_EQ(DeviceAddress(5), 0x92);
  EXPECT_EQ(DeviceAddress(7), 0x93);
}

TEST_F(DriveTables, OnlyAFewDrivesMappedCountsToTheLast) {
  struct Case {
    std::vector<Mapping> mappings;
    int count;
  };
  std::vector<Case> cases{{{{'A', "a", msdos::DriveKind::Fixed}}, 1},
                          {{{'A', "a", msdos::DriveKind::Fixed}, {'C', "c", msdos::DriveKind::Fixed}}, 3},
                          {{{'A', "a", msdos::DriveKind::Fixed}, {'Z', "z", msdos::DriveKind::Cdrom}}, 26}};
  for (const Case& c : cases) {
    Boot(c.mappings);
    EXPECT_EQ(msdos::SelectDrive(0), c.count);
  }
}

TEST_F(DriveTables, SelectingADriveMakesItCurrentWhenMapped) {
  Boot({{'A', "a", msdos::DriveKind::Fixed}, {'C', "c", msdos::DriveKind::Fixed}});
  EXPECT_EQ(msdos::GetCurrentDrive(), 0);
  EXPECT_EQ(msdos::SelectDrive(2), 3);
  EXPECT_EQ(msdos::GetCurrentDrive(), 2);
  EXPECT_EQ(msdos::SelectDrive(1), 3);  // B: is not there
  EXPECT_EQ(msdos::GetCurrentDrive(), 2);
  dir.Write("c/X.TXT", "x");
  int h = msdos::OpenFile("X.TXT");  // a path without a drive is on C: now
  EXPECT_GE(h, 0);
  msdos::CloseFile(h);
}

TEST_F(DriveTables, TheFloppyBiosBytesAreZero) {
  for (uint16_t at : {0x0480, 0x0485, 0x0488, 0x05CB, 0x05D7}) pc98::Poke(0, at, 0xFF);
  pc98::ResetFloppyControllers();
  msdos::SetUpDriveTables();
  for (uint16_t at : {0x0480, 0x0485, 0x0488, 0x05CB, 0x05D7}) EXPECT_EQ(pc98::Peek(0, at), 0) << std::hex << at;
}

TEST_F(DriveTables, AFloppyHoldsADiskWhileItsDirectoryIsThereAndReadable) {
  Boot({{'A', "a", msdos::DriveKind::Fixed}, {'B', "b", msdos::DriveKind::Floppy}});
  EXPECT_EQ(Sense(0), 0x00);
  dir.MakeDir("b");
  EXPECT_EQ(Sense(0), 0x20);
  EXPECT_TRUE(NulOpens('B'));
  chmod((root / "b").c_str(), 0300);  // owner may not read it
  EXPECT_EQ(Sense(0), 0x00);
  chmod((root / "b").c_str(), 0700);
  EXPECT_EQ(Sense(0), 0x20);
  std::filesystem::remove(root / "b");
  EXPECT_EQ(Sense(0), 0x00);
  EXPECT_FALSE(NulOpens('B'));
  EXPECT_EQ(Sense(1), 0x01);  // unit 1: nothing mapped there
}

TEST_F(DriveTables, CdromQuery) {
  struct Case {
    bool cdromMapped;
    uint16_t drive;
    uint16_t bx;
    bool isCdrom;
  };
  for (const Case& c : std::vector<Case>{{true, 3, 0xADAD, true},
                                         {true, 0, 0xADAD, false},
                                         {true, 2, 0xADAD, false},
                                         {false, 0, 0x0000, false},
                                         {false, 3, 0x0000, false}}) {
    if (c.cdromMapped)
      Boot({{'A', "a", msdos::DriveKind::Fixed}, {'D', "d", msdos::DriveKind::Cdrom}});
    else
      Boot({{'A', "a", msdos::DriveKind::Fixed}, {'D', "d", msdos::DriveKind::Fixed}});
    uint16_t ax = 0x150B, bx = 0;
    msdos::CdromDriveCheck(c.drive, ax, bx);
    EXPECT_EQ(bx, c.bx) << c.drive;
    // Without the extension AX is not an answer; the caller looks at BX.
    if (c.bx == 0xADAD) {
      EXPECT_EQ(ax != 0, c.isCdrom) << c.drive;
    }
  }
}

}  // namespace
