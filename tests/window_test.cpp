// The window display on a private X server (Xvfb): the window's pixels
// against the @png: snapshot of the same screen, keys typed with xdotool
// along the road of a conversion, Japanese text from the desktop, the
// close button, and no desktop at all.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <thread>

#include "support/address_files.h"
#include "support/headless_run.h"
#include "support/kxcv_run.h"
#include "support/png_file.h"
#include "support/temp_dir.h"
#include "support/tmux_session.h"
#include "support/x_desktop.h"

namespace {

// Pixels of `shot` that differ from `image` drawn at `scale` from (x0, y0)
// with black around it.
long Mismatches(const RgbImage& shot, const RgbImage& image, int scale, int x0 = 0, int y0 = 0) {
  long wrong = 0;
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      int ix = x - x0, iy = y - y0;
      bool inside = ix >= 0 && iy >= 0 && ix < image.width * scale && iy < image.height * scale;
      RgbImage::Pixel want = inside ? image.at(ix / scale, iy / scale) : RgbImage::Pixel{0, 0, 0};
      if (!(shot.at(x, y) == want)) ++wrong;
    }
  }
  return wrong;
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveXTools()) GTEST_SKIP() << "Xvfb or xdotool is not installed";
    desktop_ = std::make_unique<XDesktop>();
    ASSERT_EQ(desktop_->error(), "");
  }

  void TearDown() override {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  // The first screen of `dir`'s sample data as the headless display
  // draws it, the program given `program`.
  static void HeadlessScreen(const TempDir& dir, const std::vector<std::string>& program, RgbImage& screen) {
    ASSERT_EQ(RunHeadless(dir, "@png:screen.png Q", program).exitCode, 255);
    screen = ReadPng(dir / "screen.png");
    ASSERT_EQ(screen.width, 640);
  }

  // Starts kxcv in the window in `dir` and waits for the window to show.
  void Start(const TempDir& dir, std::vector<std::string> args) {
    args.insert(args.begin(), "--display=window");
    // No session bus: the input method is not looked for there.
    KxcvRun run{dir.path(), args, {{"DISPLAY", desktop_->name()}, {"DBUS_SESSION_BUS_ADDRESS", "disabled:"}}, ""};
    errPath_ = dir / "stderr.txt";
    pid_ = StartKxcv(run, errPath_);
    window_ = desktop_->WaitForWindow(pid_);
    ASSERT_NE(window_, 0u) << "no window; stderr: " << Err();
    // Keys go where the focus is; without a window manager the test puts it.
    ASSERT_TRUE(desktop_->Xdotool("windowfocus --sync " + std::to_string(window_)));
  }

  // kxcv's exit status, waited for up to `seconds` (then killed: -1).
  int Wait(double seconds = 60) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
  }

  bool Running() const { return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0; }

  std::string Err() const {
    FILE* f = std::fopen(errPath_.c_str(), "r");
    std::string text;
    if (!f) return text;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    std::fclose(f);
    return text;
  }

  void Keys(const std::string& keys) { ASSERT_TRUE(desktop_->Xdotool("key --delay 30 " + keys)); }

  std::unique_ptr<XDesktop> desktop_;
  pid_t pid_ = -1;
  unsigned long window_ = 0;
  std::string errPath_;
};

TEST_F(WindowTest, TheWindowIsTheSnapshotPixelForPixelAtScaleOneAndTwoInBothLooks) {
  TempDir dir;
  dir.Write("KXmadd.DAT", DataFile(SampleEntries(3)));
  for (const char* look : {"", "/G"}) {
    std::vector<std::string> program;
    if (*look) program.push_back(look);
    RgbImage screen;
    ASSERT_NO_FATAL_FAILURE(HeadlessScreen(dir, program, screen));
    for (int scale : {1, 2}) {
      SCOPED_TRACE(testing::Message() << "look '" << look << "' scale " << scale);
      std::vector<std::string> args{"--scale=" + std::to_string(scale)};
      args.insert(args.end(), program.begin(), program.end());
      Start(dir, args);
      RgbImage shot;
      bool same = desktop_->WaitForShot(
          window_, [&](const RgbImage& s) { return s.width == 640 * scale && Mismatches(s, screen, scale) == 0; },
          shot);
      EXPECT_TRUE(same) << shot.width << "x" << shot.height << ", "
                        << (shot.ok() ? Mismatches(shot, screen, scale) : -1) << " pixels differ";
      desktop_->RequestClose(window_);
      EXPECT_EQ(Wait(), 255) << Err();
    }
  }
}

TEST_F(WindowTest, TheLargestScaleThatFitsTheDesktopCentredInALargerWindow) {
  TempDir dir;
  dir.Write("KXmadd.DAT", DataFile(SampleEntries(3)));
  RgbImage screen;
  ASSERT_NO_FATAL_FAILURE(HeadlessScreen(dir, {}, screen));
  Start(dir, {});
  RgbImage shot;
  // 1920 x 1080: twice the PC-9801's pixels.
  EXPECT_TRUE(desktop_->WaitForShot(window_, [&](const RgbImage& s) { return Mismatches(s, screen, 2) == 0; }, shot))
      << shot.width << "x" << shot.height;
  EXPECT_EQ(shot.width, 1280);
  EXPECT_EQ(shot.height, 800);
  // Made larger, the window shows the largest whole scale that fits,
  // centred with black around it; made smaller, scale 1.
  struct Size {
    int width, height, scale, x, y;
  };
  // At the desktop's corner, so that the whole window stays on the screen
  // to be read back.
  ASSERT_TRUE(desktop_->Xdotool("windowmove --sync " + std::to_string(window_) + " 0 0"));
  for (Size size : {Size{1500, 900, 2, 110, 50}, Size{700, 450, 1, 30, 25}, Size{1920, 1080, 2, 320, 140}}) {
    ASSERT_TRUE(desktop_->Xdotool("windowsize --sync " + std::to_string(window_) + " " +
                                  std::to_string(size.width) + " " + std::to_string(size.height)));
    EXPECT_TRUE(desktop_->WaitForShot(
        window_,
        [&](const RgbImage& s) {
          return s.width == size.width && Mismatches(s, screen, size.scale, size.x, size.y) == 0;
        },
        shot))
        << size.width << "x" << size.height << ": " << shot.width << "x" << shot.height;
  }
  desktop_->RequestClose(window_);
  EXPECT_EQ(Wait(), 255) << Err();
}

TEST_F(WindowTest, AFixedScaleStaysItsSizeInALargerWindow) {
  TempDir dir;
  dir.Write("KXmadd.DAT", DataFile(SampleEntries(3)));
  RgbImage screen;
  ASSERT_NO_FATAL_FAILURE(HeadlessScreen(dir, {}, screen));
  Start(dir, {"--scale=1"});
  ASSERT_TRUE(desktop_->Xdotool("windowmove --sync " + std::to_string(window_) + " 0 0"));
  ASSERT_TRUE(desktop_->Xdotool("windowsize --sync " + std::to_string(window_) + " 1400 900"));
  RgbImage shot;
  EXPECT_TRUE(desktop_->WaitForShot(
      window_, [&](const RgbImage& s) { return s.width == 1400 && Mismatches(s, screen, 1, 380, 250) == 0; }, shot))
      << shot.width << "x" << shot.height;
}

// The keys reach the program as their PC-9801 words: RETURN and y convert,
// n goes back to the menu, F1, keypad 1 (Num Lock off: End on the keypad)
// and F1 again change the direction three times, ← goes to eXec, RETURN
// and y convert back, y ends the program.
TEST_F(WindowTest, KeysAlongTheRoadOfOneConversionThereAndBack) {
  TempDir dir, batch;
  const std::string data = DataFile(SampleEntries(5));
  dir.Write("KXmadd.DAT", data);
  batch.Write("KXmadd.DAT", data);
  KxcvResult reference = RunKxcv({batch.path(), {"--batch"}, {}, ""});
  ASSERT_EQ(reference.exitCode, 0) << reference.err;
  const std::string csv = batch.Read("KXmadd.K3");
  ASSERT_FALSE(csv.empty());

  Start(dir, {});
  Keys("Return y");
  ASSERT_TRUE(WaitForFile(dir / "KXmadd.K3", 30)) << Err();
  EXPECT_EQ(dir.Read("KXmadd.K3"), csv);
  Keys("n F1 KP_End F1 Left Return y");
  ASSERT_TRUE(WaitForFile(dir / "KXmadd.bak", 30)) << Err();
  EXPECT_EQ(dir.Read("KXmadd.DAT"), data);
  EXPECT_EQ(dir.Read("KXmadd.bak"), data);
  EXPECT_TRUE(Running());  // the Quit question waits
  Keys("y");
  EXPECT_EQ(Wait(), 255) << Err();
  EXPECT_EQ(Err(), "");
}

// Text the desktop commits (xdotool types a kanji through a keysym of its
// own, as an input method commits it) reaches the file-name field as
// Shift-JIS: the output is written under that name. A character without a
// Shift-JIS form types nothing and is told of in the title.
TEST_F(WindowTest, JapaneseTextFromTheDesktopNamesTheOutput) {
  TempDir dir, batch;
  const std::string data = DataFile(SampleEntries(3));
  dir.Write("KXmadd.DAT", data);
  batch.Write("KXmadd.DAT", data);
  ASSERT_EQ(RunKxcv({batch.path(), {"--batch"}, {}, ""}).exitCode, 0);

  Start(dir, {});
  // File: RETURN keeps the input name; in the output name, CTRL+F goes to
  // its end and BS takes back "KXmadd.K3", leaving "A:\".
  Keys("f Return ctrl+f");
  for (int i = 0; i < 9; ++i) Keys("BackSpace");
  // xdotool binds each such character to a spare key for the moment of
  // its press: slowly, so that kxcv looks it up while it is bound.
  ASSERT_TRUE(desktop_->Xdotool("type --delay 1000 '\xed\x95\x9c'"));  // 한: Hangul has no Shift-JIS form
  bool told = false;
  for (int i = 0; i < 100 && !told; ++i) {
    told = desktop_->Title(window_).find("cannot type") != std::string::npos;
    if (!told) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_TRUE(told) << desktop_->Title(window_);
  ASSERT_TRUE(desktop_->Xdotool("type --delay 1000 '\xe5\xb1\xb1\xe7\x94\xb0'"));  // 山田
  Keys("period K 3 Return Return y");
  const std::string name = "\xe5\xb1\xb1\xe7\x94\xb0.K3";
  ASSERT_TRUE(WaitForFile(dir / name, 30)) << Err();
  EXPECT_EQ(dir.Read(name), batch.Read("KXmadd.K3"));
  Keys("y");
  EXPECT_EQ(Wait(), 255) << Err();
}

TEST_F(WindowTest, TheCloseButtonEndsAWaitingProgramAtOnce) {
  TempDir dir;
  dir.Write("KXmadd.DAT", DataFile(SampleEntries(3)));
  Start(dir, {});
  desktop_->RequestClose(window_);
  EXPECT_EQ(Wait(), 255) << Err();
  EXPECT_EQ(Err(), "");
  EXPECT_FALSE(dir.Exists("KXmadd.K3"));
}

// Closed while it converts, kxcv finishes the conversion in hand (the
// temporary file takes the output's name) and then ends.
TEST_F(WindowTest, TheCloseButtonLetsTheConversionInHandFinish) {
  TempDir dir, batch;
  const std::string data = DataFile(SampleEntries(3000));
  dir.Write("KXmadd.DAT", data);
  batch.Write("KXmadd.DAT", data);
  ASSERT_EQ(RunKxcv({batch.path(), {"--batch"}, {}, ""}).exitCode, 0);

  Start(dir, {});
  Keys("Return y");
  bool converting = false;
  for (int i = 0; i < 3000 && !converting && !dir.Exists("KXmadd.K3"); ++i) {
    converting = dir.Exists("KXmadd.$$$");
    if (!converting) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_TRUE(converting) << "the conversion was over before it could be seen";
  desktop_->RequestClose(window_);
  EXPECT_EQ(Wait(), 255) << Err();
  EXPECT_EQ(dir.Read("KXmadd.K3"), batch.Read("KXmadd.K3"));
  EXPECT_FALSE(dir.Exists("KXmadd.$$$"));
}

TEST(WindowWithoutDesktop, ExitFourWithOneLine) {
  TempDir dir;
  struct Case {
    std::map<std::string, std::string> env;
  };
  const Case cases[] = {
      {{}},                                     // no desktop at all
      {{{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}},
      {{{"DISPLAY", ":4095"}}},                 // a display nobody runs
  };
  for (const Case& c : cases) {
    KxcvResult r = RunKxcv({dir.path(), {"--display=window"}, c.env, ""});
    EXPECT_EQ(r.exitCode, 4) << r.err;
    EXPECT_EQ(r.err.rfind("kxcv: ", 0), 0u) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
}

TEST(WindowScaleOption, AWholeNumberFromOneToSixteen) {
  TempDir dir;
  for (const char* bad : {"--scale=0", "--scale=17", "--scale=", "--scale=2x", "--scale=-1", "--scale=1.5"}) {
    KxcvResult r = RunKxcv({dir.path(), {"--display=window", bad}, {}, ""});
    EXPECT_EQ(r.exitCode, 2) << bad;
    EXPECT_NE(r.err.find("kxcv: --scale takes a whole number from 1 to 16"), std::string::npos) << r.err;
  }
  KxcvResult r = RunKxcv({dir.path(), {"--help"}, {}, ""});
  EXPECT_NE(r.out.find("--scale=N"), std::string::npos);
}

}  // namespace
