#include "host/script_feeder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "host/snapshots/snapshots.h"
#include "pc98/display.h"
#include "pc98/keyboard_bios.h"
#include "pc98/memory.h"

namespace host {
namespace {

TEST(ScriptFeeder, OneKeyPerRequestSnapshotsBeforeTheNextKey) {
  pc98::ResetMemory();
  pc98::ResetDisplay();
  pc98::ResetKeyboard();
  std::filesystem::path shot = std::filesystem::temp_directory_path() / ("kxcv-feed-" + std::to_string(getpid()));
  ParsedScript script = ParseKeyScript("a \"\xE3\x81\x82\" @text:" + shot.string() + " SHIFT+b");
  ASSERT_EQ(script.error, "");
  ScriptFeeder feeder(script.steps, WriteSnapshot);
  uint16_t key = 0;

  ASSERT_EQ(feeder.Feed(), ScriptFeeder::Result::Typed);
  ASSERT_TRUE(pc98::TakeKey(key));
  EXPECT_EQ(key, 0x1D61);
  EXPECT_FALSE(pc98::KeyWaiting());

  ASSERT_EQ(feeder.Feed(), ScriptFeeder::Result::Typed);  // both bytes at once
  ASSERT_TRUE(pc98::TakeKey(key));
  EXPECT_EQ(key, 0x0082);
  ASSERT_TRUE(pc98::TakeKey(key));
  EXPECT_EQ(key, 0x00A0);
  EXPECT_FALSE(std::filesystem::exists(shot));

  ASSERT_EQ(feeder.Feed(), ScriptFeeder::Result::Typed);
  EXPECT_TRUE(std::filesystem::exists(shot));
  EXPECT_EQ(pc98::Peek(0, 0x053A) & 1, 1);  // SHIFT held for SHIFT+b
  ASSERT_TRUE(pc98::TakeKey(key));
  EXPECT_EQ(key, 0x2D42);

  EXPECT_EQ(feeder.Feed(), ScriptFeeder::Result::Done);
  EXPECT_TRUE(feeder.done());
  std::filesystem::remove(shot);
}

TEST(ScriptFeeder, UnwritableSnapshotFails) {
  ScriptFeeder feeder(ParseKeyScript("@attrs:/nonexistent/dir/a.txt ESC").steps, WriteSnapshot);
  EXPECT_EQ(feeder.Feed(), ScriptFeeder::Result::Failed);
  EXPECT_NE(feeder.error().find("/nonexistent/dir/a.txt"), std::string::npos);
}

}  // namespace
}  // namespace host
