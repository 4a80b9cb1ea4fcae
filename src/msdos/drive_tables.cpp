#include "msdos/drive_tables.h"

#include "msdos/console.h"
#include "msdos/drives.h"
#include "pc98/floppy_controllers.h"
#include "pc98/memory.h"

namespace msdos {
namespace {

// The table of two bytes per letter, its second byte the device address.
constexpr uint16_t kDriveTable = 0x2C86;
constexpr uint8_t kFirstFloppy = 0x90;  // 90h to 93h: units 0 to 3 of the first controller
constexpr int kFloppyUnits = 4;
constexpr uint8_t kFixedDisk = 0x80;
// CD-ROM drives are reached through the extension, not a disk unit of
// their own: no device address, as for letters nothing maps.
constexpr uint8_t kNoDevice = 0x00;
constexpr uint16_t kCdromPresent = 0xADAD;

// The floppy BIOS bytes. Bit 4 of 0000:0480 would say that the BIOS keeps
// a drive state in 0485, 05CB and 05D7 that a program watching the
// controllers itself has to set aside and give back. This BIOS keeps none
// (its handlers only take the interrupt), so the bit is clear and the
// bytes stay 0. 0000:0488 has no unit bit set: every floppy drive is
// asked through its controller.
constexpr uint16_t kFloppyBiosBytes[] = {0x0480, 0x0485, 0x0488, 0x05CB, 0x05D7};

bool AnyCdrom() {
  for (int i = 0; i < kDriveCount; ++i)
    if (DriveAt(i).mapped && DriveAt(i).kind == DriveKind::Cdrom) return true;
  return false;
}

}  // namespace

void SetUpDriveTables() {
  pc98::PokeWord(kDosWorkSegment, kDriveTablePointer, kDriveTable);
  int floppies = 0;
  for (int i = 0; i < kDriveCount; ++i) {
    const Drive& d = DriveAt(i);
    uint8_t address = kNoDevice;
    if (d.mapped && d.kind == DriveKind::Fixed) address = kFixedDisk;
    // The host refuses a fifth floppy mapping; one that came this far
    // anyway gets no unit.
    if (d.mapped && d.kind == DriveKind::Floppy && floppies < kFloppyUnits) {
      address = static_cast<uint8_t>(kFirstFloppy + floppies);
      pc98::SetDiskSensor(0, floppies, [i] { return DriveDirectoryPresent(i); });
      ++floppies;
    }
    auto at = static_cast<uint16_t>(kDriveTable + 2 * i);
    pc98::Poke(kDosWorkSegment, at, 0);
    pc98::Poke(kDosWorkSegment, static_cast<uint16_t>(at + 1), address);
  }
  for (uint16_t at : kFloppyBiosBytes) pc98::Poke(0, at, 0);
}

int GetCurrentDrive() { return CurrentDrive(); }

int SelectDrive(int drive) {
  SetCurrentDrive(drive);
  int count = 0;
  for (int i = 0; i < kDriveCount; ++i)
    if (DriveAt(i).mapped) count = i + 1;
  return count;
}

void CdromDriveCheck(uint16_t drive, uint16_t& ax, uint16_t& bx) {
  if (!AnyCdrom()) return;  // no extension: nothing answers
  bx = kCdromPresent;
  bool cdrom = drive < kDriveCount && DriveAt(drive).mapped && DriveAt(drive).kind == DriveKind::Cdrom;
  ax = cdrom ? 0xFFFF : 0;
}

}  // namespace msdos
