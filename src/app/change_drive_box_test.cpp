/*
 * Runs ChangeDriveBox on queued keys and checks its result, the buffer and the screen as it stood
 * when the box waited for a key. The fixture maps a second drive, B:, so there is something to
 * move to. The keys must be queued before the call, because the box reads them before it returns.
 * A null SavedVector13 stands for a drive monitor that is not running.
 */
#include "app/change_drive_box.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "input/drive_monitor.h"
#include "input/keyboard.h"
#include "msdos/drive_tables.h"
#include "pc98/floppy_controllers.h"
#include "screen/test_machine.h"
#include "screen/text_screen.h"
#include "support/scripted_keys.h"
#include "support/temp_drive_test.h"

namespace {

class ChangeDriveBoxTest : public TempDriveTest {
 protected:
  void SetUp() override {
    ResetMachineAndApp();
    TempDriveTest::SetUp();
    pc98::ResetFloppyControllers();
    ResetDriveMonitor();
    App.GraphicFrames = 0;
    std::filesystem::create_directory(HostPath("b"));
    msdos::MapDrive('B', HostPath("b"), msdos::DriveKind::Fixed);
    msdos::SetUpDriveTables();
  }
};

// Where the box stands for a field at (col, row): the frame from col - 2
// to col + 50 (at most 78), rows row to row + 5.
TEST_F(ChangeDriveBoxTest, PlaceFollowsTheField) {
  // The right edge is col + 50 held to 78: 32 gives 82 and is cut to 78, 28 gives exactly 78, 10
  // gives 60.
  const struct {
    uint16_t col, row;
    int left, right;
  } cases[] = {{32, 8, 30, 78}, {32, 10, 30, 78}, {10, 4, 8, 60}, {28, 2, 26, 78}, {4, 18, 2, 54}};
  for (const auto& c : cases) {
    // Each case starts from a fresh machine. The framework also calls SetUp and TearDown around
    // the whole test, so both must bear being called twice in a row.
    SetUp();
    ClearRect(1, 1, 80, 25);
    char buffer[kDriveBufferSize] = "A:\\KX\\F.CSV";
    ScriptedKeys keys;
    keys.Key(kKeyRight).Key(kKeyReturn);
    EXPECT_EQ(ChangeDriveBox(c.col, c.row, buffer), 0) << c.col;
    EXPECT_STREQ(buffer, "B:");
    ASSERT_EQ(keys.Waits().size(), 2u);
    // The first wait comes before the right arrow is handled, so the drive line still shows A:.
    const ScreenAtWait& box = keys.Wait(0);
    EXPECT_EQ(box.Code(c.left, c.row), 0x9C) << c.col << "," << c.row;
    EXPECT_EQ(box.Code(c.right, c.row), 0x9D) << c.col << "," << c.row;
    EXPECT_EQ(box.Code(c.left, c.row + 5), 0x9E);
    EXPECT_EQ(box.Code(c.right, c.row + 5), 0x9F);
    EXPECT_EQ(box.Text(c.col + 8, c.row + 1, 12), "Change Drive");
    EXPECT_EQ(box.Text(c.col, c.row + 3, 2), "A:");
    EXPECT_EQ(box.Text(c.col + 7, c.row + 4, 3), "A B");
    EXPECT_EQ(CodeAt(c.left, c.row), ' ');  // closed again
    TearDown();
  }
}

TEST_F(ChangeDriveBoxTest, AFieldTooFarLeftOrLowHasNoBox) {
  const struct {
    uint16_t col, row;
  } cases[] = {{3, 8}, {32, 1}, {32, 20}};
  // The frames would start at column 1, start at row 1 or end at row 25. The box gives up before
  // it starts the monitor or waits for a key, so the buffer keeps its text.
  for (const auto& c : cases) {
    char buffer[kDriveBufferSize] = "F.CSV";
    ScriptedKeys keys;
    keys.Key(kKeyReturn);
    EXPECT_EQ(ChangeDriveBox(c.col, c.row, buffer), -1) << c.col << "," << c.row;
    EXPECT_STREQ(buffer, "F.CSV");
    EXPECT_TRUE(keys.Waits().empty());
    EXPECT_TRUE(DriveMonitor.SavedVector13.IsNull());
  }
}

TEST_F(ChangeDriveBoxTest, LeftWithoutChoosing) {
  for (KeyCode key : {kKeyEsc, kKeyTab, kKeyUp}) {
    char buffer[kDriveBufferSize] = "A:\\F.CSV";
    ScriptedKeys keys;
    // The right arrow comes first, so leaving must give 1 even after the choice has moved.
    keys.Key(kKeyRight).Key(key);
    EXPECT_EQ(ChangeDriveBox(32, 8, buffer), 1) << std::hex << key;
    EXPECT_TRUE(DriveMonitor.SavedVector13.IsNull());  // the monitor is off again
  }
}

}  // namespace
