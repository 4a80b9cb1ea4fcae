#include "fuzz_drive.h"

#include "msdos/drives.h"
#include "msdos/files.h"
#include "support/test_machine.h"

const TempDir& FuzzDrive() {
  static const TempDir dir;
  return dir;
}

void MapFuzzDrive() {
  msdos::ResetFiles();
  msdos::ResetDrives();
  msdos::MapDrive('A', FuzzDrive().path(), msdos::DriveKind::Fixed);
}

void BootFuzzMachine() { BootTestMachine(FuzzDrive()); }

void WriteFuzzFile(std::string_view name, std::string_view bytes) { FuzzDrive().Write(name, bytes); }
