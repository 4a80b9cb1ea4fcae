#include "support/test_machine.h"

#include "msdos/console.h"
#include "msdos/drive_tables.h"
#include "msdos/drives.h"
#include "msdos/environment.h"
#include "msdos/files.h"
#include "msdos/interrupt_vectors.h"
#include "msdos/memory_blocks.h"
#include "pc98/display.h"
#include "pc98/floppy_controllers.h"
#include "pc98/interrupts.h"
#include "pc98/keyboard_bios.h"
#include "pc98/memory.h"
#include "pc98/system_port.h"

void BootTestMachine(const TempDir& driveA, const std::vector<std::string>& environment,
                     const std::string& programPath) {
  pc98::ResetMemory();
  pc98::ResetInterrupts();
  pc98::ResetSystemPort();
  msdos::ResetDosVectors();
  msdos::ResetMemoryBlocks();
  msdos::ResetFiles();
  msdos::ResetDrives();
  msdos::MapDrive('A', driveA.path(), msdos::DriveKind::Fixed);
  pc98::ResetFloppyControllers();
  msdos::SetUpDriveTables();
  msdos::BuildEnvironment(environment, programPath);
}

void ResetKeyTestMachine() {
  pc98::ResetMemory();
  pc98::ResetDisplay();
  msdos::ResetConsole();
  pc98::ResetKeyboard();
}
