#include "pc98/floppy_controllers.h"

#include <array>

#include "pc98/keyboard_bios.h"

namespace pc98 {
namespace {

constexpr uint8_t kSenseDriveStatus = 0x04;
constexpr uint8_t kStatusBusy = 0x10;
constexpr uint8_t kStatusResult = 0x40;
constexpr uint8_t kSt3Ready = 0x20;
constexpr uint8_t kInvalidCommand = 0x80;  // ST0 of a command the controller does not know

enum class Phase { Idle, Unit, Result };

struct Unit {
  DiskSensor sensor;
  bool disk = false;  // what the controller last saw
};

struct Controller {
  Phase phase = Phase::Idle;
  uint8_t result = 0;
  uint8_t control = 0;
  std::array<Unit, 4> units;
};

struct Controllers {
  std::array<Controller, 2> fdc;
};

Controllers& State() {
  static Controllers state;
  return state;
}

constexpr std::array<uint8_t, 2> kInterrupts{kFirstFdcInterrupt, kSecondFdcInterrupt};

bool DiskIn(const Unit& u) { return u.sensor && u.sensor(); }

// The controller and register of a port: 0 status, 1 data, 2 control.
bool Decode(uint16_t port, int& controller, int& reg) {
  switch (port) {
    case 0x90: controller = 0; reg = 0; return true;
    case 0x92: controller = 0; reg = 1; return true;
    case 0x94: controller = 0; reg = 2; return true;
    case 0xC8: controller = 1; reg = 0; return true;
    case 0xCA: controller = 1; reg = 1; return true;
    case 0xCC: controller = 1; reg = 2; return true;
    default: return false;
  }
}

uint8_t Status(const Controller& c) {
  switch (c.phase) {
    case Phase::Idle: return kFdcIdleStatus;
    case Phase::Unit: return kFdcIdleStatus | kStatusBusy;
    case Phase::Result: return kFdcIdleStatus | kStatusResult | kStatusBusy;
  }
  return kFdcIdleStatus;
}

void DataWrite(Controller& c, uint8_t value) {
  switch (c.phase) {
    case Phase::Idle:
      if (value == kSenseDriveStatus) {
        c.phase = Phase::Unit;
      } else {
        c.result = kInvalidCommand;
        c.phase = Phase::Result;
      }
      break;
    case Phase::Unit: {
      Unit& u = c.units[value & 0x03];
      u.disk = DiskIn(u);  // what it answers now is what it has seen
      c.result = static_cast<uint8_t>((value & 0x07) | (u.disk ? kSt3Ready : 0));
      c.phase = Phase::Result;
      break;
    }
    case Phase::Result: break;  // the controller gives, it takes nothing now
  }
}

uint8_t DataRead(Controller& c) {
  if (c.phase != Phase::Result) return 0xFF;
  c.phase = Phase::Idle;
  return c.result;
}

// The BIOS has nothing to do on a disk change: it only takes the interrupt.
void FirstBiosHandler() {}
void SecondBiosHandler() {}

}  // namespace

void ResetFloppyControllers() {
  State() = Controllers{};
  SetVectorAt(kFirstFdcInterrupt, BiosFloppyHandler(0));
  SetVectorAt(kSecondFdcInterrupt, BiosFloppyHandler(1));
  SetPollWatch(WatchDiskChanges);
}

FarPtr BiosFloppyHandler(int controller) {
  return PlaceHandler(kBiosCodeSegment, controller == 0 ? FirstBiosHandler : SecondBiosHandler);
}

void SetDiskSensor(int controller, int unit, DiskSensor sensor) {
  Unit& u = State().fdc.at(static_cast<size_t>(controller)).units.at(static_cast<size_t>(unit));
  u.sensor = std::move(sensor);
  u.disk = DiskIn(u);
}

uint8_t FloppyIn(uint16_t port) {
  int controller, reg;
  if (!Decode(port, controller, reg)) return 0xFF;
  Controller& c = State().fdc[static_cast<size_t>(controller)];
  switch (reg) {
    case 0: return Status(c);
    case 1: return DataRead(c);
    default: return 0xFF;  // the control port is written, not read
  }
}

void FloppyOut(uint16_t port, uint8_t value) {
  int controller, reg;
  if (!Decode(port, controller, reg)) return;
  Controller& c = State().fdc[static_cast<size_t>(controller)];
  if (reg == 1) DataWrite(c, value);
  // The control port (motor, mode, interrupt enable) changes nothing that
  // SENSE DRIVE STATUS answers; the byte is only kept.
  if (reg == 2) c.control = value;
}

uint8_t LastControlWrite(int controller) {
  return State().fdc.at(static_cast<size_t>(controller)).control;
}

bool WatchDiskChanges() {
  Controllers& s = State();
  bool raised = false;
  for (size_t i = 0; i < 2; ++i) {
    // Only the program's own handler wants to know; the BIOS's does nothing.
    if (VectorAt(kInterrupts[i]) == BiosFloppyHandler(static_cast<int>(i))) continue;
    // A stat of each unit's directory every turn: the box's loop turns at
    // most once a key, or once a hand-over when none comes.
    Controller& c = s.fdc[i];
    bool changed = false;
    for (Unit& u : c.units) {
      bool disk = DiskIn(u);
      if (disk != u.disk) changed = true;
      u.disk = disk;
    }
    // Nothing is in hand between polls, so the status reads idle.
    if (changed) {
      RaiseInterrupt(kInterrupts[i]);
      raised = true;
    }
  }
  return raised;
}

}  // namespace pc98
