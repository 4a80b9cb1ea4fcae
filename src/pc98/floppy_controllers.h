// The two floppy disk controllers: the first at ports 90h (status), 92h
// (data), 94h (control) with interrupt 13h, the second at C8h, CAh, CCh
// with interrupt 12h. Of their commands only SENSE DRIVE STATUS is
// modelled: its result ST3 has bit 5 set while a disk is in the unit.
// A unit holds a disk while its sensor says so (the host directory of a
// floppy drive exists and can be read).
#pragma once

#include <cstdint>
#include <functional>

#include "pc98/interrupts.h"

namespace pc98 {

constexpr uint8_t kFirstFdcInterrupt = 0x13;
constexpr uint8_t kSecondFdcInterrupt = 0x12;
constexpr uint16_t kBiosCodeSegment = 0xFD80;

// Status port bits: bit 7 the controller takes or gives a byte, bit 6 it
// gives one (a result), bit 4 a command is in hand, bits 0-3 a unit seeks.
constexpr uint8_t kFdcIdleStatus = 0x80;

// Idle controllers without disks; the BIOS's handlers on 12h and 13h; the
// disk watch registered as the keyboard BIOS's poll watch. Call after
// ResetInterrupts.
void ResetFloppyControllers();

using DiskSensor = std::function<bool()>;
// controller 0 (ports 90h...) or 1 (C8h...), unit 0 to 3.
void SetDiskSensor(int controller, int unit, DiskSensor sensor);

uint8_t FloppyIn(uint16_t port);
void FloppyOut(uint16_t port, uint8_t value);
// The last byte written to a controller's control port (0 when none was).
uint8_t LastControlWrite(int controller);

// Where the BIOS's handler of a controller's interrupt is placed.
FarPtr BiosFloppyHandler(int controller);

// At every poll, while code other than the BIOS's is on a controller's
// interrupt: a unit whose disk went in or out raises that controller's
// interrupt, with its status port reading idle. True when one was raised.
bool WatchDiskChanges();

}  // namespace pc98
