// Which drives can be used while the "Change Drive" box is open: a table
// of present flags built from the DOS drive table, the CD-ROM extension and
// the floppy controllers, kept up to date by handlers on the controllers'
// interrupts (INT 13h, INT 12h) while the monitor is on.
#pragma once

#include <array>
#include <cstdint>

#include "pc98/interrupts.h"

constexpr int kDriveLetters = 26;

// The line editor's field: its buffer (width + 1 bytes), width and first
// cell, and the editor's overwrite flag, which ShowDriveChoice sets (none
// when null).
struct DriveField {
  char* buffer;
  uint16_t width;
  uint16_t offset;  // CellOffset of the field's first cell
  int* overwrite = nullptr;
};

struct DriveMonitorState {
  std::array<uint8_t, kDriveLetters> DriveTable;  // 1 present; all 1 at start
  std::array<uint8_t, kDriveLetters> PreviousTable;  // all 0 at start
  uint8_t TableChanged;
  int16_t CurrentDrive;  // 0 = A:
  int16_t DriveCount;    // 1 to 26
  uint8_t FirstRefreshDone;
  std::array<uint8_t, 4> FloppyStatus;  // 00h ready or not asked, 10h not ready
  uint8_t UnitRemap;
  pc98::FarPtr SavedVector13;  // zero while the monitor is off
  pc98::FarPtr SavedVector12;
  uint8_t SavedBios05CB;
};

extern DriveMonitorState DriveMonitor;
// The start values (tests, and a program run).
void ResetDriveMonitor();

void StartDriveMonitor();
void StopDriveMonitor();
void ScanFloppyDrives();
void RefreshDriveTable();
// The drive line of EditDriveLine; each leaves the editor's cursor index
// to its caller (OpenDriveChoice: 0).
void OpenDriveChoice(const DriveField& field);
void PollDriveChoice(const DriveField& field);
void StepDriveChoice(const DriveField& field, int step);
void ShowDriveChoice(const DriveField& field);
void ShowDriveLetters(const DriveField& field);
