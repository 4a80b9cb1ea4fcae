// The Change Drive box follows a floppy disk put in or taken out while keys
// keep coming: 300 → typed without pause, the disk changed after the first.
// The disk is a directory, or a floppy image whose file comes or goes.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <optional>
#include <string>

#include "support/disk_images.h"
#include "support/kxcv_run.h"
#include "support/screen_text.h"
#include "support/snapshot_fifo.h"
#include "support/temp_dir.h"

namespace {

constexpr int kCyan = 0xA1, kCyanChosen = 0xA5, kBlue = 0x21;
constexpr int kColA = 39, kColB = 41, kLetterRow = 12;  // under the input name's box

struct Case {
  const char* name;
  bool diskBefore;  // B:'s directory exists when the box opens
  bool image;       // B: is a floppy image's file, not a directory
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class DiskChangeWhileTyping : public ::testing::TestWithParam<Case> {};

TEST_P(DiskChangeWhileTyping, ShowsWithinOneTurnAndTheArrowsFollow) {
  const Case& c = GetParam();
  TempDir dir;
  dir.Write("KXmadd.DAT", "");
  std::string disk = c.image ? "fdb.hdm" : "fdb";
  if (c.image) {
    if (RunShell("command -v mformat >/dev/null").status != 0) GTEST_SKIP() << "mtools missing";
    ASSERT_TRUE(FormatRaw(dir / "formatted", kFloppies[0]));
    if (c.diskBefore) std::filesystem::copy_file(dir / "formatted", dir / disk);
  } else if (c.diskBefore) {
    dir.MakeDir(disk);
  }
  ASSERT_TRUE(MakeSnapshotFifo(dir / "held.a"));
  ASSERT_TRUE(MakeSnapshotFifo(dir / "go.a"));

  // A: the start directory, B: a floppy drive. The first → is taken,
  // then the run waits in held.a while the test changes the disk, and in
  // go.a until it has; 299 more follow without pause.
  std::string keys = "F TAB RIGHT @attrs:held.a @attrs:go.a RIGHT RIGHT @text:third.txt @attrs:third.a RIGHT @attrs:fourth.a";
  for (int i = 4; i < 300; ++i) keys += " RIGHT";
  keys += " @text:end.txt @attrs:end.a ESC ESC Q";
  KxcvRun run{dir.path(), {"--display=headless", "--drive=B=" + (dir / disk) + ",floppy", "--keys=" + keys, "/G"},
              {}, ""};
  pid_t pid = StartKxcv(run, dir / "stderr");

  std::optional<std::string> held = ReadSnapshotFifo(dir / "held.a", pid);
  if (c.diskBefore) std::filesystem::remove_all(dir / disk);
  else if (c.image) std::filesystem::rename(dir / "formatted", dir / disk);
  else std::filesystem::create_directory(dir / disk);
  std::optional<std::string> go = held ? ReadSnapshotFifo(dir / "go.a", pid) : std::nullopt;
  if (!go) kill(pid, SIGKILL);
  int exitCode = WaitKxcv(pid);
  ASSERT_TRUE(held && go) << "the run did not reach its snapshots: " << dir.Read("stderr");
  EXPECT_EQ(exitCode, 255) << dir.Read("stderr");

  // Before: the first → went to B: when it held a disk, else back to A:.
  ScreenAttrs before = ParseAttrsSnapshot(*held);
  EXPECT_EQ(before.At(kColA, kLetterRow), c.diskBefore ? kCyan : kCyanChosen);
  EXPECT_EQ(before.At(kColB, kLetterRow), c.diskBefore ? kCyanChosen : kBlue);

  // The second → was typed as the disk changed; the turn after it shows
  // the change, so the third → stops on B: if it has a disk now and passes
  // it if not, and the arrows keep to that.
  const struct {
    const char* shot;
    bool onB;  // B: chosen
  } shots[] = {{"third.a", !c.diskBefore}, {"fourth.a", false}, {"end.a", false}};
  for (const auto& s : shots) {
    ScreenAttrs a = ParseAttrsSnapshot(dir.Read(s.shot));
    EXPECT_EQ(a.At(kColA, kLetterRow), s.onB ? kCyan : kCyanChosen) << c.name << " " << s.shot;
    int b = c.diskBefore ? kBlue : kCyan;
    EXPECT_EQ(a.At(kColB, kLetterRow), s.onB ? b + 4 : b) << c.name << " " << s.shot;
  }
  EXPECT_EQ(ParseTextSnapshot(dir.Read("third.txt")).At(32, 11, 2), c.diskBefore ? "A:" : "B:");
  EXPECT_EQ(ParseTextSnapshot(dir.Read("end.txt")).At(32, 11, 2), "A:");
}

INSTANTIATE_TEST_SUITE_P(ChangeDriveBox, DiskChangeWhileTyping,
                         ::testing::Values(Case{"DiskPutIn", false, false}, Case{"DiskTakenOut", true, false},
                                           Case{"ImagePutIn", false, true}, Case{"ImageTakenOut", true, true}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
