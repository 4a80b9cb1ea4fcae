#include "input/drive_monitor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "msdos/drive_tables.h"
#include "msdos/drives.h"
#include "msdos/files.h"
#include "pc98/floppy_controllers.h"
#include "pc98/keyboard_bios.h"
#include "pc98/ports.h"
#include "pc98/system_port.h"
#include "screen/test_machine.h"
#include "screen/text_screen.h"
#include "support/temp_dir.h"

namespace {

struct Mapping {
  char letter;
  msdos::DriveKind kind;
  bool there;  // its directory exists (a floppy with a disk in)
};

using msdos::DriveKind;

// The field of the change-drive box: column 10 of row 5, eight cells wide.
constexpr uint16_t kCol = 10, kRow = 5, kWidth = 8;
constexpr uint16_t kLetterRow = kRow + 1;
uint16_t LetterCol(int drive) { return static_cast<uint16_t>(kCol + 7 + 2 * drive); }

int interruptsSeen = 0;
pc98::FarPtr beforeMonitor;
void CountingHandler() {
  ++interruptsSeen;
  pc98::CallFar(beforeMonitor);
}

class DriveMonitorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetMachineAndApp();
    pc98::SetKeyWaitHook(nullptr);
    pc98::SetNoMoreKeysHook(nullptr);
    pc98::ResetSystemPort();
    beeps = 0;
    pc98::SetBuzzerHook([this](bool on) { beeps += on; });
    ResetDriveMonitor();
    interruptsSeen = 0;
  }
  void TearDown() override {
    StopDriveMonitor();
    pc98::SetBuzzerHook(nullptr);
    pc98::SetPollWatch(nullptr);
    msdos::ResetFiles();
  }

  std::filesystem::path DirOf(char letter) const { return std::filesystem::path(dir.path()) / std::string(1, letter); }

  // Maps the drives, current drive `current`, and boots the drive tables.
  void Boot(const std::vector<Mapping>& mappings, int current) {
    msdos::ResetFiles();
    msdos::ResetDrives();
    pc98::ResetFloppyControllers();
    for (const Mapping& m : mappings) {
      if (m.there)
        std::filesystem::create_directories(DirOf(m.letter));
      else
        std::filesystem::remove_all(DirOf(m.letter));
      msdos::MapDrive(m.letter, DirOf(m.letter), m.kind);
    }
    msdos::SetUpDriveTables();
    msdos::SelectDrive(current);
  }

  // A floppy without disk, B floppy with disk, C fixed; C current.
  void BootPartsExample() {
    Boot({{'A', DriveKind::Floppy, false}, {'B', DriveKind::Floppy, true}, {'C', DriveKind::Fixed, true}}, 2);
  }

  std::string FieldText() const { return std::string(buffer); }
  static uint8_t LetterAttr(int drive) { return AttrAt(LetterCol(drive), kLetterRow); }

  TempDir dir;
  char buffer[kWidth + 1] = {};
  int overwrite = 0;
  DriveField field{buffer, kWidth, CellOffset(kCol, kRow), &overwrite};
  int beeps = 0;
};

TEST_F(DriveMonitorTest, OpenShowsTheDrivesAndTheCurrentOneReversed) {
  BootPartsExample();
  StartDriveMonitor();
  OpenDriveChoice(field);
  EXPECT_EQ(DriveMonitor.DriveCount, 3);
  EXPECT_EQ(DriveMonitor.CurrentDrive, 2);
  EXPECT_EQ(FieldText(), "C:");
  EXPECT_EQ(CodeAt(kCol, kRow), 'C');
  EXPECT_EQ(CodeAt(kCol + 1, kRow), ':');
  EXPECT_EQ(CodeAt(kCol + 2, kRow), ' ');  // the rest of the field blanked
  EXPECT_EQ(overwrite, 1);
  EXPECT_EQ(pc98::Display().cursorOffset, CellOffset(kCol, kRow));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(CodeAt(LetterCol(i), kLetterRow), 'A' + i);
  EXPECT_EQ(LetterAttr(0), 0x21);
  EXPECT_EQ(LetterAttr(1), 0xA1);
  EXPECT_EQ(LetterAttr(2), 0xA5);
  EXPECT_EQ(AttrAt(LetterCol(0) + 1, kLetterRow), 0);  // between the letters: not written
  EXPECT_EQ(CodeAt(LetterCol(3), kLetterRow), 0);      // D is not offered
}

TEST_F(DriveMonitorTest, StepsPassAbsentDrivesAndWrap) {
  BootPartsExample();
  StartDriveMonitor();
  OpenDriveChoice(field);
  pc98::PushKey(0x3C00);  // a → typed ahead is dropped by the step
  StepDriveChoice(field, +1);
  EXPECT_FALSE(pc98::KeyWaiting());
  EXPECT_EQ(DriveMonitor.CurrentDrive, 1);
  EXPECT_EQ(FieldText(), "B:");
  EXPECT_EQ(LetterAttr(1), 0xA5);
  EXPECT_EQ(LetterAttr(2), 0xA1);
  StepDriveChoice(field, -1);
  EXPECT_EQ(DriveMonitor.CurrentDrive, 2);
  EXPECT_EQ(FieldText(), "C:");
  EXPECT_EQ(LetterAttr(0), 0x21);
  EXPECT_EQ(LetterAttr(1), 0xA1);
  EXPECT_EQ(LetterAttr(2), 0xA5);
  EXPECT_EQ(beeps, 2);  // one short beep a step
  EXPECT_EQ(pc98::LastSystemPortWrite(), 0x07);
}

TEST_F(DriveMonitorTest, ADiskChangeShowsWithoutAKey) {
  struct Case {
    char letter;
    bool putIn;  // else taken out
  };
  for (const Case& c : std::vector<Case>{{'A', true}, {'B', false}}) {
    SetUp();
    BootPartsExample();
    StartDriveMonitor();
    OpenDriveChoice(field);
    int drive = c.letter - 'A';
    uint8_t before = LetterAttr(drive);
    if (c.putIn)
      std::filesystem::create_directories(DirOf(c.letter));
    else
      std::filesystem::remove(DirOf(c.letter));
    PollDriveChoice(field);
    EXPECT_EQ(LetterAttr(drive), before) << c.letter << ": the controllers have not told yet";
    pc98::WatchTurn();  // the editor's next poll
    PollDriveChoice(field);
    EXPECT_EQ(LetterAttr(drive), c.putIn ? 0xA1 : 0x21) << c.letter;
    EXPECT_EQ(DriveMonitor.TableChanged, 0);
    EXPECT_EQ(LetterAttr(2), 0xA5);
    StopDriveMonitor();
    TearDown();
  }
}

TEST_F(DriveMonitorTest, AFixedDriveIsAskedOnceABox) {
  Boot({{'A', DriveKind::Fixed, true}, {'C', DriveKind::Fixed, false}}, 0);
  StartDriveMonitor();
  OpenDriveChoice(field);
  EXPECT_EQ(LetterAttr(1), 0x21);  // nothing maps B:
  EXPECT_EQ(LetterAttr(2), 0x21);
  std::filesystem::create_directories(DirOf('C'));
  pc98::WatchTurn();
  PollDriveChoice(field);
  EXPECT_EQ(LetterAttr(2), 0x21);
  StepDriveChoice(field, +1);
  EXPECT_EQ(DriveMonitor.CurrentDrive, 0);  // C: still counts as absent
  StopDriveMonitor();

  StartDriveMonitor();
  OpenDriveChoice(field);
  EXPECT_EQ(LetterAttr(2), 0xA1);
  StepDriveChoice(field, +1);
  EXPECT_EQ(DriveMonitor.CurrentDrive, 2);
}

TEST_F(DriveMonitorTest, TheFieldShowsTheCurrentDriveEvenWhenAbsent) {
  Boot({{'A', DriveKind::Floppy, false}, {'B', DriveKind::Fixed, true}}, 0);
  StartDriveMonitor();
  OpenDriveChoice(field);
  EXPECT_EQ(FieldText(), "A:");
  EXPECT_EQ(LetterAttr(0), 0x25);
  EXPECT_EQ(LetterAttr(1), 0xA1);
}

TEST_F(DriveMonitorTest, CdromAndGapsInTheLetters) {
  Boot({{'A', DriveKind::Fixed, true}, {'D', DriveKind::Cdrom, true}}, 0);
  StartDriveMonitor();
  OpenDriveChoice(field);
  EXPECT_EQ(DriveMonitor.DriveCount, 4);
  EXPECT_EQ(LetterAttr(1), 0x21);
  EXPECT_EQ(LetterAttr(2), 0x21);
  EXPECT_EQ(LetterAttr(3), 0xA1);
  StepDriveChoice(field, +1);
  EXPECT_EQ(DriveMonitor.CurrentDrive, 3);
  StepDriveChoice(field, +1);
  EXPECT_EQ(DriveMonitor.CurrentDrive, 0);
  StepDriveChoice(field, -1);
  EXPECT_EQ(DriveMonitor.CurrentDrive, 3);
}

TEST_F(DriveMonitorTest, WithNoDrivePresentAStepStaysPut) {
  Boot({{'A', DriveKind::Floppy, false}, {'B', DriveKind::Floppy, false}}, 0);
  StartDriveMonitor();
  OpenDriveChoice(field);
  for (int step : {+1, -1}) {
    StepDriveChoice(field, step);
    EXPECT_EQ(DriveMonitor.CurrentDrive, 0);
    EXPECT_EQ(FieldText(), "A:");
    EXPECT_EQ(LetterAttr(0), 0x25);
  }
  EXPECT_EQ(beeps, 2);
}

TEST_F(DriveMonitorTest, LettersPastColumn80AreNotDrawn) {
  Boot({{'A', DriveKind::Fixed, true}, {'Z', DriveKind::Fixed, true}}, 25);
  DriveField far{buffer, kWidth, CellOffset(60, 3), &overwrite};
  StartDriveMonitor();
  OpenDriveChoice(far);
  EXPECT_EQ(DriveMonitor.DriveCount, 26);
  for (int i = 0; i <= 6; ++i) {  // columns 67 to 79
    EXPECT_EQ(CodeAt(67 + 2 * i, 4), 'A' + i);
    EXPECT_EQ(AttrAt(67 + 2 * i, 4), i == 0 ? 0xA1 : 0x21);  // Z: is current, not shown: no reverse
  }
  for (int col = 1; col <= 80; ++col) {
    EXPECT_EQ(CodeAt(col, 5), 0) << col;
    EXPECT_EQ(AttrAt(col, 5), 0) << col;
  }
  EXPECT_EQ(FieldText(), "Z:");
}

TEST_F(DriveMonitorTest, StartAndStopTwiceChangeNothingTheSecondTime) {
  Boot({{'A', DriveKind::Floppy, true}}, 0);
  pc98::Poke(0, 0x0480, 0x10);  // a BIOS that keeps its floppy state
  pc98::Poke(0, 0x05CB, 0x37);
  pc98::FarPtr bios13 = pc98::VectorAt(0x13), bios12 = pc98::VectorAt(0x12);
  StartDriveMonitor();
  pc98::FarPtr monitor13 = pc98::VectorAt(0x13);
  EXPECT_NE(monitor13, bios13);
  EXPECT_NE(pc98::VectorAt(0x12), bios12);
  for (uint16_t at : {0x05CB, 0x0485, 0x05D7}) EXPECT_EQ(pc98::Peek(0, at), 0xFF);
  EXPECT_EQ(pc98::LastControlWrite(0), 0x08);
  EXPECT_EQ(pc98::LastControlWrite(1), 0x08);
  StartDriveMonitor();
  EXPECT_EQ(pc98::VectorAt(0x13), monitor13);
  EXPECT_EQ(DriveMonitor.SavedVector13, bios13);
  EXPECT_EQ(DriveMonitor.SavedBios05CB, 0x37);
  StopDriveMonitor();
  EXPECT_EQ(pc98::VectorAt(0x13), bios13);
  EXPECT_EQ(pc98::VectorAt(0x12), bios12);
  EXPECT_TRUE(DriveMonitor.SavedVector13.IsNull());
  for (uint16_t at : {0x05CB, 0x0485, 0x05D7}) EXPECT_EQ(pc98::Peek(0, at), 0x37);
  pc98::Poke(0, 0x05CB, 0x55);
  StopDriveMonitor();
  EXPECT_EQ(pc98::VectorAt(0x13), bios13);
  EXPECT_EQ(pc98::Peek(0, 0x05CB), 0x55);
}

TEST_F(DriveMonitorTest, WithoutBit4OfTheBiosFlagsItsBytesAreLeftAlone) {
  Boot({{'A', DriveKind::Floppy, true}}, 0);
  pc98::Poke(0, 0x05CB, 0x37);
  StartDriveMonitor();
  EXPECT_EQ(pc98::Peek(0, 0x05CB), 0x37);
  EXPECT_EQ(pc98::Peek(0, 0x0485), 0);
  EXPECT_EQ(pc98::LastControlWrite(0), 0);
  StopDriveMonitor();
  EXPECT_EQ(pc98::Peek(0, 0x05CB), 0x37);
}

TEST_F(DriveMonitorTest, TheHandlersChainAndRescanOnlyWhenTheControllerIsIdle) {
  Boot({{'A', DriveKind::Floppy, false}}, 0);
  beforeMonitor = pc98::VectorAt(0x13);
  pc98::SetVectorAt(0x13, pc98::PlaceHandler(0x3000, CountingHandler));
  StartDriveMonitor();
  std::filesystem::create_directories(DirOf('A'));

  pc98::Out(0x92, 0x04);  // a command in hand: the status reads busy
  pc98::RaiseInterrupt(0x13);
  EXPECT_EQ(interruptsSeen, 1);
  EXPECT_EQ(DriveMonitor.TableChanged, 0);
  EXPECT_EQ(DriveMonitor.FloppyStatus[0], 0x10);
  pc98::Out(0x92, 0x00);
  pc98::In(0x92);

  pc98::Poke(0, 0x0480, 0x10);
  pc98::RaiseInterrupt(0x13);
  EXPECT_EQ(interruptsSeen, 2);
  EXPECT_EQ(DriveMonitor.TableChanged, 1);
  EXPECT_EQ(DriveMonitor.FloppyStatus[0], 0x00);
  EXPECT_EQ(pc98::Peek(0, 0x05D7), 0xFF);
  EXPECT_EQ(pc98::Peek(0, 0x0485), 0xFF);
  StopDriveMonitor();
  EXPECT_EQ(pc98::VectorAt(0x13), pc98::PlaceHandler(0x3000, CountingHandler));
}

TEST_F(DriveMonitorTest, BiosUnitBitsCountWithoutAsking) {
  // A: (90h) is marked, so the scan asks unit 0 in place of unit 1.
  Boot({{'A', DriveKind::Floppy, false}, {'B', DriveKind::Floppy, false}, {'C', DriveKind::Floppy, true}}, 0);
  pc98::Poke(0, 0x0488, 0x01);
  StartDriveMonitor();
  OpenDriveChoice(field);
  EXPECT_EQ(LetterAttr(0), 0xA5);  // marked: present without a disk
  EXPECT_EQ(LetterAttr(1), 0x21);  // asked as unit 0, which has no disk
  EXPECT_EQ(LetterAttr(2), 0xA1);
  EXPECT_EQ(DriveMonitor.UnitRemap, 0);
  std::filesystem::create_directories(DirOf('A'));
  ScanFloppyDrives();
  RefreshDriveTable();
  EXPECT_EQ(DriveMonitor.DriveTable[1], 1);  // B: sees unit 0's disk
}

TEST_F(DriveMonitorTest, ANarrowFieldBufferIsNotWrittenPast) {
  Boot({{'A', DriveKind::Fixed, true}}, 0);
  char narrow[4] = {'x', 'x', 'x', 'x'};
  OpenDriveChoice(DriveField{narrow, 1, CellOffset(kCol, kRow)});
  EXPECT_EQ(narrow[0], 'A');
  EXPECT_EQ(narrow[1], '\0');
  EXPECT_EQ(narrow[2], 'x');
  EXPECT_EQ(CodeAt(kCol, kRow), 'A');
}

}  // namespace

namespace {

TEST(DriveMonitorStart, EveryDriveCountsAsPresentAndNothingIsSaved) {
  DriveMonitor.DriveTable.fill(0);
  DriveMonitor.SavedVector13 = {0x1234, 0x10};
  ResetDriveMonitor();
  for (int i = 0; i < kDriveLetters; ++i) {
    EXPECT_EQ(DriveMonitor.DriveTable[i], 1);
    EXPECT_EQ(DriveMonitor.PreviousTable[i], 0);
  }
  EXPECT_TRUE(DriveMonitor.SavedVector13.IsNull());
  EXPECT_TRUE(DriveMonitor.SavedVector12.IsNull());
  EXPECT_EQ(DriveMonitor.FirstRefreshDone, 0);
  EXPECT_EQ(DriveMonitor.FloppyStatus, (std::array<uint8_t, 4>{}));
}

}  // namespace
