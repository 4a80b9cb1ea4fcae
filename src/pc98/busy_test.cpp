#include "pc98/busy.h"

#include <gtest/gtest.h>

#include <thread>

namespace pc98 {
namespace {

TEST(Busy, HandsOverAtMostOncePerInterval) {
  int presented = 0;
  SetBusyHook([&] { ++presented; });
  for (int i = 0; i < 100; ++i) Busy();  // well within one interval
  EXPECT_LE(presented, 1);
  // Past the interval by more than the coarse clock's step.
  std::this_thread::sleep_for(std::chrono::milliseconds(kPresentIntervalMs + 30));
  Busy();
  EXPECT_GE(presented, 1);
  int before = presented;
  Busy();
  EXPECT_EQ(presented, before);
  SetBusyHook(nullptr);
  Busy();
  EXPECT_EQ(presented, before);
}

// Due exactly when the next Busy() hands over; never without a hook.
TEST(Busy, PresentationDueBeforeTheHandOver) {
  int presented = 0;
  SetBusyHook([&] { ++presented; });
  // Past the interval by more than the coarse clock's step.
  std::this_thread::sleep_for(std::chrono::milliseconds(kPresentIntervalMs + 30));
  EXPECT_TRUE(PresentationDue());
  Busy();
  EXPECT_EQ(presented, 1);
  EXPECT_FALSE(PresentationDue());  // just handed over
  SetBusyHook(nullptr);
  std::this_thread::sleep_for(std::chrono::milliseconds(kPresentIntervalMs + 5));
  EXPECT_FALSE(PresentationDue());
}

}  // namespace
}  // namespace pc98
