#include "pc98/floppy_controllers.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "pc98/interrupts.h"
#include "pc98/keyboard_bios.h"
#include "pc98/memory.h"
#include "pc98/ports.h"

namespace pc98 {
namespace {

struct Ports {
  uint16_t status, data, control;
};
constexpr std::array<Ports, 2> kPorts{{{0x90, 0x92, 0x94}, {0xC8, 0xCA, 0xCC}}};

// What the test's handlers saw: the interrupt and the status read first.
struct Seen {
  uint8_t interrupt;
  uint8_t status;
};
std::vector<Seen> seen;
std::array<FarPtr, 2> previous;

void FirstHandler() {
  seen.push_back({kFirstFdcInterrupt, In(0x90)});
  CallFar(previous[0]);
}
void SecondHandler() {
  seen.push_back({kSecondFdcInterrupt, In(0xC8)});
  CallFar(previous[1]);
}

class FloppyControllers : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetMemory();
    ResetInterrupts();
    ResetKeyboard();
    SetKeyWaitHook(nullptr);
    SetNoMoreKeysHook(nullptr);
    ResetFloppyControllers();
    seen.clear();
    for (int c = 0; c < 2; ++c)
      for (int u = 0; u < 4; ++u) SetDiskSensor(c, u, [this, c, u] { return disks[c][u]; });
  }
  void TearDown() override { SetPollWatch(nullptr); }

  void InstallHandlers() {
    previous = {VectorAt(kFirstFdcInterrupt), VectorAt(kSecondFdcInterrupt)};
    SetVectorAt(kFirstFdcInterrupt, PlaceHandler(0x2000, FirstHandler));
    SetVectorAt(kSecondFdcInterrupt, PlaceHandler(0x2000, SecondHandler));
  }

  // The SENSE DRIVE STATUS dialogue, each status checked on the way.
  static uint8_t Sense(const Ports& p, uint8_t unitByte) {
    EXPECT_EQ(In(p.status), kFdcIdleStatus);
    Out(p.data, 0x04);
    EXPECT_EQ(In(p.status) & 0xC0, 0x80);  // takes the unit byte
    Out(p.data, unitByte);
    EXPECT_EQ(In(p.status) & 0xC0, 0xC0);  // the result is ready
    uint8_t st3 = In(p.data);
    EXPECT_EQ(In(p.status), kFdcIdleStatus);
    return st3;
  }

  std::array<std::array<bool, 4>, 2> disks{};
};

TEST_F(FloppyControllers, SenseDriveStatusAnswersTheUnitAndItsDisk) {
  disks[0][1] = true;
  disks[1][2] = true;
  struct Case {
    int controller;
    uint8_t unitByte;
    uint8_t st3;
  };
  for (const Case& c : std::vector<Case>{{0, 0, 0x00},
                                         {0, 1, 0x21},
                                         {0, 2, 0x02},
                                         {0, 3, 0x03},
                                         {0, 0x05, 0x25},  // head 1, unit 1
                                         {1, 1, 0x01},
                                         {1, 2, 0x22}}) {
    EXPECT_EQ(Sense(kPorts[c.controller], c.unitByte), c.st3)
        << "controller " << c.controller << " unit byte " << int(c.unitByte);
  }
}

TEST_F(FloppyControllers, TheAnswerFollowsTheSensor) {
  EXPECT_EQ(Sense(kPorts[0], 0) & 0x20, 0);
  disks[0][0] = true;
  EXPECT_EQ(Sense(kPorts[0], 0) & 0x20, 0x20);
  disks[0][0] = false;
  EXPECT_EQ(Sense(kPorts[0], 0) & 0x20, 0);
}

TEST_F(FloppyControllers, IdleStatusHasNoBusyOrSeekingBitsAndOtherCommandsAreRefused) {
  for (const Ports& p : kPorts) {
    EXPECT_EQ(In(p.status) & 0x1F, 0);
    Out(p.data, 0x4A);  // a command not modelled: the controller's invalid-command result
    EXPECT_EQ(In(p.status) & 0xC0, 0xC0);
    EXPECT_EQ(In(p.data), 0x80);
    EXPECT_EQ(In(p.status), kFdcIdleStatus);
    Out(p.control, 0x08);
  }
  EXPECT_EQ(LastControlWrite(0), 0x08);
  EXPECT_EQ(LastControlWrite(1), 0x08);
}

TEST_F(FloppyControllers, TheBiosHandlersAreOnBothInterrupts) {
  EXPECT_EQ(VectorAt(kFirstFdcInterrupt), BiosFloppyHandler(0));
  EXPECT_EQ(VectorAt(kSecondFdcInterrupt), BiosFloppyHandler(1));
  EXPECT_NE(BiosFloppyHandler(0), BiosFloppyHandler(1));
  EXPECT_EQ(BiosFloppyHandler(0).segment, kBiosCodeSegment);
}

TEST_F(FloppyControllers, ADiskChangeRaisesItsControllersInterruptAtAPoll) {
  struct Case {
    int controller;
    int unit;
    bool disk;
  };
  for (const Case& c : std::vector<Case>{{0, 0, true}, {0, 3, true}, {1, 1, true}, {0, 2, false}}) {
    SetUp();
    disks[0][2] = true;
    SetDiskSensor(0, 2, [this] { return disks[0][2]; });
    InstallHandlers();
    disks[c.controller][c.unit] = c.disk;
    uint16_t key;
    EXPECT_FALSE(PollKey(key));  // the turn went to the interrupt
    ASSERT_EQ(seen.size(), 1u) << c.controller << "/" << c.unit;
    EXPECT_EQ(seen[0].interrupt, c.controller == 0 ? kFirstFdcInterrupt : kSecondFdcInterrupt);
    EXPECT_EQ(seen[0].status & 0x1F, 0);  // idle: as a disk change reads
  }
}

TEST_F(FloppyControllers, EveryChangeRaisesAtTheNextTurnAndOnlyOnce) {
  InstallHandlers();
  // However quickly the turns follow one another.
  for (bool disk : {true, false, true}) {
    disks[0][1] = disk;
    EXPECT_TRUE(WatchTurn()) << disk;
    EXPECT_FALSE(WatchTurn()) << disk;
  }
  EXPECT_EQ(seen.size(), 3u);
}

TEST_F(FloppyControllers, NoInterruptWithoutAChangeOrWithOnlyTheBiosOnIt) {
  InstallHandlers();
  EXPECT_FALSE(WatchTurn());
  EXPECT_TRUE(seen.empty());  // nothing changed

  SetUp();  // the BIOS's handlers only
  DisableInterrupts();
  disks[0][0] = true;
  EXPECT_FALSE(WatchTurn());
  // A raised interrupt would wait for STI and then reach these handlers.
  InstallHandlers();
  EnableInterrupts();
  EXPECT_TRUE(seen.empty());
}

TEST_F(FloppyControllers, ASensedChangeIsNotReportedAgain) {
  InstallHandlers();
  disks[0][1] = true;
  EXPECT_EQ(Sense(kPorts[0], 1) & 0x20, 0x20);
  EXPECT_FALSE(WatchTurn());
  EXPECT_TRUE(seen.empty());
}

TEST_F(FloppyControllers, AnInterruptRaisedWhileDisabledRunsAtEnable) {
  InstallHandlers();
  DisableInterrupts();
  disks[1][0] = true;
  EXPECT_TRUE(WatchTurn());
  EXPECT_TRUE(seen.empty());
  EnableInterrupts();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].interrupt, kSecondFdcInterrupt);
}

}  // namespace
}  // namespace pc98
