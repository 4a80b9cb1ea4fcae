// The drives as DOS tells the program of them: the current drive and the
// number of drive letters (INT 21h 19h, 0Eh), the drive table with each
// drive's device address (through the word at 0060:2820), the floppy
// drives' BIOS bytes and the CD-ROM extension (INT 2Fh 150Bh).
#pragma once

#include <cstdint>

namespace msdos {

constexpr uint16_t kDriveTablePointer = 0x2820;  // in the DOS work segment 0060h

// After the drives are mapped (and ResetFloppyControllers): the drive
// table (floppy drives 90h to 93h in the order of their letters, at most
// four; fixed disks 80h; CD-ROM drives and letters nothing maps 00h), the
// floppy units' disk sensors (units 0 to 3 of the first controller) and
// the BIOS bytes 0000:0480, 0485, 0488, 05CB, 05D7 (all 0).
void SetUpDriveTables();

// INT 21h 19h: the current drive, 0 = A:.
int GetCurrentDrive();
// INT 21h 0Eh: selects the drive; the number of drive letters, A: through
// the last mapped drive.
int SelectDrive(int drive);

// INT 2Fh AX = 150Bh, CX = drive: BX = ADADh when the extension is present
// (some drive is mapped as a CD-ROM), AX not 0 when the drive is one.
void CdromDriveCheck(uint16_t drive, uint16_t& ax, uint16_t& bx);

}  // namespace msdos
