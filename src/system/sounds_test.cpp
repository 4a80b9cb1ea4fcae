/*
 * Tests the buzzer by what reaches the system port. A hook adds "+" to heard for on and "-" for
 * off, so a complete sound reads "+-", and the last byte written shows the state the port was left
 * in.
 */
#include "system/sounds.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "pc98/system_port.h"

namespace {

class Sounds : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDefaults();
    heard.clear();
    pc98::ResetSystemPort();
    pc98::SetBuzzerHook([this](bool on) { heard += on ? '+' : '-'; });
  }
  // The hook holds this, so it must not outlive the fixture.
  void TearDown() override { pc98::SetBuzzerHook(nullptr); }
  std::string heard;
};

TEST_F(Sounds, KeyClickOffLeavesThePortAlone) {
  App.KeyClick = false;
  PlaySound(kKeyClick);
  EXPECT_EQ(heard, "");
  // 0 is the state after the reset in SetUp, so nothing was written.
  EXPECT_EQ(pc98::LastSystemPortWrite(), 0);
}

TEST_F(Sounds, EverySoundIsOnThenOffAndEndsWith07h) {
  struct Case {
    const char* name;
    bool keyClick;
    std::function<void()> play;
  };
  std::vector<Case> cases{{"click", true, [] { PlaySound(kKeyClick); }},
                          {"beep", false, Beep},
                          {"short beep", false, ShortBeep},
                          {"short beep, click on", true, ShortBeep},
                          {"on then off", false, [] {
                             BuzzerOn();
                             // A wait of zero units still switches the buzzer off.
                             BuzzerOffAfter(0);
                           }}};
  for (const Case& c : cases) {
    // Clears heard and the port, or the sounds of earlier cases would add up.
    SetUp();
    App.KeyClick = c.keyClick;
    c.play();
    EXPECT_EQ(heard, "+-") << c.name;
    EXPECT_EQ(pc98::LastSystemPortWrite(), 0x07) << c.name;
    EXPECT_FALSE(pc98::BuzzerSounding()) << c.name;
  }
}

TEST_F(Sounds, BuzzerOnSounds06h) {
  BuzzerOn();
  EXPECT_EQ(pc98::LastSystemPortWrite(), 0x06);
  EXPECT_TRUE(pc98::BuzzerSounding());
  EXPECT_EQ(heard, "+");
}

}  // namespace
