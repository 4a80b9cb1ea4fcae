#include "host/keys/script_feeder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "host/snapshots/snapshots.h"
#include "msdos/console.h"
#include "pc98/display.h"
#include "pc98/keyboard_bios.h"
#include "pc98/memory.h"
#include "support/test_machine.h"

namespace host {
namespace {

class ScriptFeederTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetKeyTestMachine(); }
  static KeyScript Parse(const std::string& script) {
    KeyScript out;
    EXPECT_EQ(ParseKeyScript(script, out), "");
    return out;
  }
  // The console's text without handing over: what the front end typed.
  static std::string ConsoleText() {
    std::string out;
    uint8_t c;
    while (!pc98::KeyWaiting() && msdos::ReadConsoleChar(c)) out += static_cast<char>(c);
    return out;
  }
};

TEST_F(ScriptFeederTest, OneKeyPerRequestSnapshotsBeforeTheNextKey) {
  std::filesystem::path shot = std::filesystem::temp_directory_path() / ("kxcv-feed-" + std::to_string(getpid()));
  ScriptFeeder feeder(Parse("a \"\xE3\x81\x82\xEF\xBE\x9D\" @text:" + shot.string() + " SHIFT+b"), WriteSnapshot);
  uint16_t key = 0;

  ASSERT_EQ(feeder.Feed(), ScriptFeeder::Result::Typed);
  ASSERT_TRUE(pc98::TakeKey(key));
  EXPECT_EQ(key, 0x1D61);
  EXPECT_FALSE(pc98::KeyWaiting());

  ASSERT_EQ(feeder.Feed(), ScriptFeeder::Result::Typed);  // あ: both bytes at once, through the console
  EXPECT_FALSE(pc98::KeyWaiting());
  EXPECT_EQ(ConsoleText(), "\x82\xA0");

  ASSERT_EQ(feeder.Feed(), ScriptFeeder::Result::Typed);  // ﾝ: the Y key in kana mode
  ASSERT_TRUE(pc98::TakeKey(key));
  EXPECT_EQ(key, 0x15DD);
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

TEST_F(ScriptFeederTest, UnwritableSnapshotFails) {
  ScriptFeeder feeder(Parse("@attrs:/nonexistent/dir/a.txt ESC"), WriteSnapshot);
  EXPECT_EQ(feeder.Feed(), ScriptFeeder::Result::Failed);
  EXPECT_NE(feeder.error().find("/nonexistent/dir/a.txt"), std::string::npos);
}

}  // namespace
}  // namespace host
