#include "host/picture/shown_state.h"

#include <gtest/gtest.h>

#include "pc98/display.h"
#include "pc98/memory.h"
#include "support/test_machine.h"

namespace host {
namespace {

using std::chrono::milliseconds;

// A picture goes out when the display changed, at most every 16 ms: a
// change that comes sooner is held back and makes the next look after
// the 16 ms due, with no further change.
TEST(ShownState, PicturesAtMostEvery16Ms) {
  ResetKeyTestMachine();
  ShownState shown;
  ShownState::Clock::time_point t0 = ShownState::Clock::now();
  EXPECT_TRUE(shown.PictureDue(t0, false, true));  // the first, at once
  shown.PictureSent(t0);
  EXPECT_FALSE(shown.PictureDue(t0 + milliseconds(1)));  // nothing changed
  pc98::Poke(pc98::kTextCodeSegment, 0, 'x');
  EXPECT_FALSE(shown.PictureDue(t0 + milliseconds(5)));  // too soon
  EXPECT_TRUE(shown.HeldBack());
  EXPECT_EQ(shown.MsUntilDue(t0 + milliseconds(5)), 11);
  EXPECT_TRUE(shown.PictureDue(t0 + milliseconds(16)));  // the held-back change
  EXPECT_FALSE(shown.HeldBack());
  shown.PictureSent(t0 + milliseconds(16));
  EXPECT_FALSE(shown.PictureDue(t0 + milliseconds(40)));
  // Asked for whatever the display shows: due once the 16 ms have passed.
  EXPECT_FALSE(shown.PictureDue(t0 + milliseconds(20), true));
  EXPECT_TRUE(shown.PictureDue(t0 + milliseconds(32), true));
  // After a clear the first picture goes at once, held back or not.
  EXPECT_TRUE(shown.PictureDue(t0 + milliseconds(33), false, true));
}

}  // namespace
}  // namespace host
