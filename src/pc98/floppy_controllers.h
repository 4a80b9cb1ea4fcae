// The two floppy disk controllers: the first at ports 90h (status), 92h
// (data), 94h (control) with interrupt 13h, the second at C8h, CAh, CCh
// with interrupt 12h. Of their commands only SENSE DRIVE STATUS is
// modelled: its result ST3 has bit 5 set while a disk is in the unit.
// A unit holds a disk while its sensor says so (the host directory of a
// floppy drive exists and can be read).
#pragma once

#include <cstdint>
#include <functional>

namespace pc98 {

constexpr uint8_t kFirstFdcInterrupt = 0x13;
constexpr uint8_t kSecondFdcInterrupt = 0x12;

// Idle controllers without disks; the BIOS's handlers on 12h and 13h.
void ResetFloppyControllers();

using DiskSensor = std::function<bool()>;
// controller 0 (ports 90h...) or 1 (C8h...), unit 0 to 3.
void SetDiskSensor(int controller, int unit, DiskSensor sensor);

uint8_t FloppyIn(uint16_t port);
void FloppyOut(uint16_t port, uint8_t value);

// At a hand-over, while code other than the BIOS's is on a controller's
// interrupt and at most every 20 ms: a unit whose disk went in or out
// raises that controller's interrupt, with its status port reading idle.
void WatchDiskChanges();

}  // namespace pc98
