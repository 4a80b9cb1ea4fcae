#include "support/test_machine.h"

#include "msdos/drives.h"
#include "msdos/environment.h"
#include "msdos/files.h"
#include "msdos/memory_blocks.h"
#include "pc98/memory.h"

void BootTestMachine(const TempDir& driveA, const std::vector<std::string>& environment,
                     const std::string& programPath) {
  pc98::ResetMemory();
  msdos::ResetMemoryBlocks();
  msdos::ResetFiles();
  msdos::ResetDrives();
  msdos::MapDrive('A', driveA.path(), msdos::DriveKind::Fixed);
  msdos::BuildEnvironment(environment, programPath);
}
