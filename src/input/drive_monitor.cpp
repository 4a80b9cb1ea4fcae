#include "input/drive_monitor.h"

#include <algorithm>
#include <string>

#include "input/keyboard.h"
#include "msdos/console.h"
#include "msdos/drive_tables.h"
#include "msdos/files.h"
#include "msdos/interrupt_vectors.h"
#include "pc98/display.h"
#include "pc98/memory.h"
#include "pc98/ports.h"
#include "screen/text_screen.h"
#include "system/sounds.h"

namespace {

// The program's own code segment, where its handlers live.
constexpr uint16_t kProgramCodeSegment = 0x2000;
constexpr uint8_t kFirstFdcInterrupt = 0x13;
constexpr uint8_t kSecondFdcInterrupt = 0x12;

// The floppy BIOS bytes.
constexpr uint16_t kBiosFlags = 0x0480;  // bit 4: the BIOS keeps the three bytes below
constexpr uint8_t kBiosKeepsState = 0x10;
constexpr uint16_t kBios0485 = 0x0485;
constexpr uint16_t kBiosUnits = 0x0488;  // a bit per unit: known without asking
constexpr uint16_t kBios05CB = 0x05CB;
constexpr uint16_t kBios05D7 = 0x05D7;

constexpr uint8_t kReady = 0x00;
constexpr uint8_t kNotReady = 0x10;

constexpr uint8_t kSenseDriveStatus = 0x04;
constexpr uint8_t kStatusBusy = 0x10;
constexpr uint8_t kStatusTakes = 0x80;  // bits 7-6 = 10b
constexpr uint8_t kStatusGives = 0xC0;  // bits 7-6 = 11b
constexpr uint8_t kSt3Ready = 0x20;
constexpr uint8_t kControlWord = 0x08;

constexpr uint16_t kCdromPresent = 0xADAD;

constexpr uint8_t kPresentAttr = 0xA1;  // cyan
constexpr uint8_t kAbsentAttr = 0x21;   // blue
constexpr uint16_t kLettersBelow = 174;  // the row below, 7 cells on
constexpr uint16_t kRowBytes = 160;

struct Controller {
  uint16_t status, data;
};
constexpr Controller kFirst{0x90, 0x92};
constexpr Controller kSecond{0xC8, 0xCA};

DriveMonitorState StartState() {
  DriveMonitorState s{};
  s.DriveTable.fill(1);
  s.DriveCount = 1;
  return s;
}

}  // namespace

DriveMonitorState DriveMonitor = StartState();

namespace {

uint8_t DeviceAddress(int drive) {
  uint16_t table = pc98::PeekWord(msdos::kDosWorkSegment, msdos::kDriveTablePointer);
  return pc98::Peek(msdos::kDosWorkSegment, static_cast<uint16_t>(table + 2 * drive + 1));
}

bool IsFloppy(uint8_t address) {
  uint8_t type = address & 0xF0;
  return (type == 0x10 || type == 0x70 || type == 0x90 || type == 0xF0) && (address & 0x0F) <= 3;
}

// Device addresses with bit 6 set are on the second controller.
bool OnSecond(uint8_t address) { return (address & 0x40) != 0; }

uint8_t BiosUnitBit(uint8_t address) {
  int u = address & 0x0F;
  return static_cast<uint8_t>(1 << (OnSecond(address) ? u + 4 : u));
}

bool BiosKeepsState() { return (pc98::Peek(0, kBiosFlags) & kBiosKeepsState) != 0; }

void WaitStatus(const Controller& c, uint8_t bits) {
  while ((pc98::In(c.status) & 0xC0) != bits) {
  }
}

// SENSE DRIVE STATUS; interrupts are off from the busy test to the result.
uint8_t SenseDrive(const Controller& c, uint8_t unit) {
  for (;;) {
    pc98::EnableInterrupts();
    while (pc98::In(c.status) & kStatusBusy) {
    }
    pc98::DisableInterrupts();
    if ((pc98::In(c.status) & kStatusBusy) == 0) break;
  }
  WaitStatus(c, kStatusTakes);
  pc98::Out(c.data, kSenseDriveStatus);
  WaitStatus(c, kStatusTakes);
  pc98::Out(c.data, unit);
  WaitStatus(c, kStatusGives);
  uint8_t st3 = pc98::In(c.data);
  pc98::EnableInterrupts();
  return st3;
}

bool NulOpens(int drive) {
  std::string path = std::string(1, static_cast<char>('A' + drive)) + ":\\NUL";
  int handle = msdos::OpenFile(path);
  if (handle < 0) return false;
  msdos::CloseFile(handle);
  return true;
}

// A disk went in or out when the controller interrupts while idle (no
// unit seeking, no command in hand).
void AfterControllerInterrupt(uint8_t status) {
  if ((status & 0x1F) != 0) return;
  DriveMonitor.TableChanged = 1;
  if (BiosKeepsState()) {
    pc98::DisableInterrupts();
    pc98::Poke(0, kBios05D7, 0xFF);
    pc98::Poke(0, kBios0485, 0xFF);
    pc98::EnableInterrupts();
  }
  ScanFloppyDrives();
}

void FirstControllerHandler() {
  uint8_t status = pc98::In(kFirst.status);
  pc98::CallFar(DriveMonitor.SavedVector13);
  AfterControllerInterrupt(status);
}

void SecondControllerHandler() {
  uint8_t status = pc98::In(kSecond.status);
  pc98::CallFar(DriveMonitor.SavedVector12);
  AfterControllerInterrupt(status);
}

uint16_t ColumnOf(uint16_t offset) { return static_cast<uint16_t>(offset % kRowBytes / 2 + 1); }
uint16_t RowOf(uint16_t offset) { return static_cast<uint16_t>(offset / kRowBytes + 1); }

}  // namespace

void ResetDriveMonitor() { DriveMonitor = StartState(); }

void StartDriveMonitor() {
  DriveMonitorState& m = DriveMonitor;
  if (!m.SavedVector13.IsNull()) return;
  if (BiosKeepsState()) {
    pc98::DisableInterrupts();
    m.SavedBios05CB = pc98::Peek(0, kBios05CB);
    pc98::Poke(0, kBios05CB, 0xFF);
    pc98::Poke(0, kBios0485, 0xFF);
    pc98::Poke(0, kBios05D7, 0xFF);
    pc98::Out(0x94, kControlWord);
    pc98::Out(0xCC, kControlWord);
    pc98::EnableInterrupts();
  }
  m.SavedVector13 = msdos::GetVector(kFirstFdcInterrupt);
  m.SavedVector12 = msdos::GetVector(kSecondFdcInterrupt);
  msdos::SetVector(kFirstFdcInterrupt, pc98::PlaceHandler(kProgramCodeSegment, FirstControllerHandler));
  msdos::SetVector(kSecondFdcInterrupt, pc98::PlaceHandler(kProgramCodeSegment, SecondControllerHandler));
  ScanFloppyDrives();
}

void StopDriveMonitor() {
  DriveMonitorState& m = DriveMonitor;
  if (m.SavedVector13.IsNull()) return;
  if (BiosKeepsState()) {
    pc98::DisableInterrupts();
    pc98::Poke(0, kBios05CB, m.SavedBios05CB);
    pc98::Poke(0, kBios0485, m.SavedBios05CB);
    pc98::Poke(0, kBios05D7, m.SavedBios05CB);
    pc98::EnableInterrupts();
  }
  msdos::SetVector(kFirstFdcInterrupt, m.SavedVector13);
  msdos::SetVector(kSecondFdcInterrupt, m.SavedVector12);
  m.SavedVector13 = {};
  m.SavedVector12 = {};
}

void ScanFloppyDrives() {
  DriveMonitorState& m = DriveMonitor;
  m.UnitRemap = 0;
  for (int i = 0; i < kDriveLetters; ++i) {
    uint8_t address = DeviceAddress(i);
    if (!IsFloppy(address)) continue;
    uint8_t u = address & 0x0F;
    if (pc98::Peek(0, kBiosUnits) & BiosUnitBit(address)) {
      m.FloppyStatus[u] = kReady;
      if (address == 0x90) m.UnitRemap = 1;
      continue;
    }
    uint8_t asked = m.UnitRemap && u == 1 ? 0 : u;
    uint8_t st3 = SenseDrive(OnSecond(address) ? kSecond : kFirst, asked);
    m.FloppyStatus[u] = (st3 & kSt3Ready) ? kReady : kNotReady;
  }
  m.UnitRemap = 0;
}

void RefreshDriveTable() {
  DriveMonitorState& m = DriveMonitor;
  for (int i = 0; i < m.DriveCount; ++i) {
    uint16_t ax = 0x150B, bx = 0;
    msdos::CdromDriveCheck(static_cast<uint16_t>(i), ax, bx);
    uint8_t address = DeviceAddress(i);
    if (bx == kCdromPresent && ax != 0) {
      m.DriveTable[i] = 1;
    } else if (IsFloppy(address)) {
      bool known = (pc98::Peek(0, kBiosUnits) & BiosUnitBit(address)) != 0;
      m.DriveTable[i] = known || m.FloppyStatus[address & 0x0F] == kReady;
    } else if (!m.FirstRefreshDone) {
      // Fixed drives are asked once a box: opening NUL may touch the disk.
      m.DriveTable[i] = NulOpens(i);
    }
  }
  m.TableChanged = m.DriveTable != m.PreviousTable;
  m.PreviousTable = m.DriveTable;
  m.FirstRefreshDone = 1;
}

void OpenDriveChoice(const DriveField& field) {
  DriveMonitorState& m = DriveMonitor;
  ScanFloppyDrives();
  m.FirstRefreshDone = 0;
  m.CurrentDrive = static_cast<int16_t>(msdos::GetCurrentDrive());
  int count = msdos::SelectDrive(m.CurrentDrive);
  m.DriveCount = static_cast<int16_t>(std::clamp(count, 1, kDriveLetters));
  RefreshDriveTable();
  ShowDriveChoice(field);
  ShowDriveLetters(field);
}

void PollDriveChoice(const DriveField& field) {
  RefreshDriveTable();
  if (!DriveMonitor.TableChanged) return;
  ShowDriveLetters(field);
  DriveMonitor.TableChanged = 0;
}

void StepDriveChoice(const DriveField& field, int step) {
  DriveMonitorState& m = DriveMonitor;
  DiscardPendingKeys();
  ShortBeep();
  // With no drive present a step finds none to stop at: the choice stays
  // where it was.
  int last = m.DriveCount - 1;
  int at = m.CurrentDrive;
  for (int tries = 0; tries < m.DriveCount; ++tries) {
    at += step;
    if (at > last) at = 0;
    if (at < 0) at = last;
    if (m.DriveTable[at]) {
      m.CurrentDrive = static_cast<int16_t>(at);
      break;
    }
  }
  ShowDriveChoice(field);
  ShowDriveLetters(field);
}

void ShowDriveChoice(const DriveField& field) {
  if (field.overwrite) *field.overwrite = 1;
  if (field.width > 0) ClearBlock(field.offset, field.width, 1);
  std::fill_n(field.buffer, field.width, '\0');
  // The letter, ":" and the end: three bytes, but never past the width + 1
  // bytes the buffer holds.
  const char text[3] = {static_cast<char>('A' + DriveMonitor.CurrentDrive), ':', '\0'};
  size_t n = std::min<size_t>(3, size_t{field.width} + 1);
  std::copy_n(text, n, field.buffer);
  field.buffer[n - 1] = '\0';
  PutText(ColumnOf(field.offset), RowOf(field.offset), std::string_view(field.buffer, n - 1));
  SetCursorPos(ColumnOf(field.offset), RowOf(field.offset));
  SetCursorShape(1);
}

void ShowDriveLetters(const DriveField& field) {
  const DriveMonitorState& m = DriveMonitor;
  // Letters that would fall past column 80 are left out rather than run on
  // into the row after.
  auto cellOf = [&](int i, uint16_t& offset) {
    int column = field.offset % kRowBytes / 2 + 7 + 2 * i;  // from 0
    offset = static_cast<uint16_t>(field.offset + kLettersBelow + 4 * i);
    return column < 80;
  };
  for (int i = 0; i < m.DriveCount; ++i) {
    uint16_t offset;
    if (!cellOf(i, offset)) break;
    pc98::PokeWord(pc98::kTextCodeSegment, offset, static_cast<uint16_t>('A' + i));
    pc98::Poke(pc98::kTextAttrSegment, offset, m.DriveTable[i] ? kPresentAttr : kAbsentAttr);
  }
  uint16_t offset;
  if (m.CurrentDrive >= m.DriveCount || !cellOf(m.CurrentDrive, offset)) return;
  uint8_t attr = pc98::Peek(pc98::kTextAttrSegment, offset);
  pc98::Poke(pc98::kTextAttrSegment, offset, static_cast<uint8_t>(attr + kEffectReverse));
}
