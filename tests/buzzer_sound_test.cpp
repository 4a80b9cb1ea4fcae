// The buzzer as a user hears it from the audio device: SDL's disk driver
// writes every sample the device plays into a pipe, read back here. The
// sound log of the same run tells how long the machine had the buzzer on.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/audio_samples.h"
#include "support/disk_audio_capture.h"
#include "support/kxcv_run.h"
#include "support/temp_dir.h"
#include "support/tmux_session.h"

namespace {

constexpr int kRate = 48000;  // what kxcv asks of the device; the disk driver takes it

struct Played {
  KxcvResult result;
  std::vector<int16_t> samples;
  std::vector<ToneRun> runs;
  std::vector<double> logged;  // the sound log's lengths, milliseconds
  int sessions = 0;            // the device's openings
};

// What the device played and the machine logged, once the run is over.
void Collect(const TempDir& dir, DiskAudioCapture& capture, Played& p) {
  p.samples = capture.Finish();
  p.sessions = capture.Sessions();
  p.runs = ToneRuns(p.samples);
  std::istringstream log(dir.Read("log"));
  double start, length;
  while (log >> start >> length) p.logged.push_back(length);
}

Played PlayRun(const TempDir& dir, const std::string& sound, const std::string& keys,
           std::vector<std::string> extra = {}, const std::string& driver = "disk",
           const std::map<std::string, std::string>& env = {}) {
  dir.Write("KXmadd.DAT", "");  // an input: the menu waits first
  DiskAudioCapture capture(dir / "out.raw");
  KxcvRun run{dir.path(),
              {"--display=headless", sound, "--sound-log=" + dir / "log", "--keys=" + keys},
              {{"SDL_AUDIODRIVER", driver}, {"SDL_DISKAUDIOFILE", capture.path()}},
              ""};
  run.env.insert(env.begin(), env.end());
  run.args.insert(run.args.end(), extra.begin(), extra.end());
  Played p;
  p.result = RunKxcv(run);
  Collect(dir, capture, p);
  return p;
}

// Each sound: a square wave of 2 kHz at a quarter of full scale, as long
// as the machine had the buzzer on (the log's length, to a sample or so),
// which is about `ms`. The disk driver's own pace puts the sounds at other
// distances than in real time, so only their order and the silence
// between them are asked of it.
// How much longer than asked the machine may hold the buzzer on: its delay
// sleeps, and a loaded host wakes it late. The sound's exact match with the
// switch times (the sound log) is what the audio guarantees.
constexpr double kLoadSlackMs = 25.0;

void ExpectSounds(const Played& p, size_t count, double ms, double slack) {
  std::string runs = DescribeRuns(p.runs, kRate);
  ASSERT_EQ(p.runs.size(), count) << runs << p.result.err;
  ASSERT_EQ(p.logged.size(), count) << runs;
  for (size_t i = 0; i < count; ++i) {
    const ToneRun& run = p.runs[i];
    EXPECT_NEAR(RunHz(run, kRate), 2000.0, 1.0) << i << "\n" << runs;
    EXPECT_EQ(run.high, 8192) << i;
    EXPECT_EQ(run.low, -8192) << i;
    EXPECT_NEAR(RunMs(run, kRate), p.logged[i], 0.05) << i << "\n" << runs;
    EXPECT_GE(RunMs(run, kRate), ms) << i << "\n" << runs;
    EXPECT_LE(RunMs(run, kRate), ms + slack) << i << "\n" << runs;
  }
  for (size_t i = 1; i < count; ++i) EXPECT_GT(p.runs[i].start, p.runs[i - 1].start + p.runs[i - 1].length) << i;
}

// B+ in the settings: a click of 40960 delay units (41 ms) after every key
// the menu reads, through the audio device by default (auto) as when asked
// for; without B+ the device plays silence only.
TEST(BuzzerSound, TheMenuClicksThroughTheAudioDeviceWhenTheSettingsSayB) {
  for (const char* sound : {"--sound=auto", "--sound=audio"}) {
    TempDir dir;
    dir.Write("KX.def", "B+\r\n");
    Played p = PlayRun(dir, sound, "RIGHT LEFT RIGHT 7 Q");
    EXPECT_EQ(p.result.exitCode, 255) << p.result.err;
    EXPECT_EQ(p.result.err, "") << sound;
    ExpectSounds(p, 5, 40.96, kLoadSlackMs);
  }
  TempDir dir;
  Played p = PlayRun(dir, "--sound=audio", "RIGHT LEFT RIGHT 7 Q");
  EXPECT_EQ(p.result.exitCode, 255) << p.result.err;
  EXPECT_GT(p.samples.size(), 0u);  // the device was open
  EXPECT_TRUE(p.runs.empty()) << DescribeRuns(p.runs, kRate);
}

// The drive line's short beep, 5376 delay units (5.4 ms), at each step,
// clicks or not.
TEST(BuzzerSound, EveryDriveStepBeepsShortlyThroughTheAudioDevice) {
  TempDir dir;
  dir.MakeDir("b");
  Played p = PlayRun(dir, "--sound=audio", "F TAB RIGHT LEFT ESC ESC Q", {"--drive=B=" + dir / "b"});
  EXPECT_EQ(p.result.exitCode, 255) << p.result.err;
  ExpectSounds(p, 2, 5.376, kLoadSlackMs);
}

// The device closes while the buzzer is silent and opens again for the
// next sound: keys typed in a real terminal with pauses longer than that
// silence are each heard whole, the last one (the Q that ends kxcv) too,
// each from a device opened anew. Nothing reaches the terminal's stderr.
TEST(BuzzerSound, ClicksApartByMoreThanTheIdleTimeAreEachHeardWhole) {
  TempDir dir;
  dir.Write("KXmadd.DAT", "");
  dir.Write("KX.def", "B+\r\n");
  DiskAudioCapture capture(dir / "out.raw");
  std::string command = "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + capture.path() + " " KXCV_BINARY
                        " --sound-log=log 2> err; echo $? > rc";
  Played p;
  {
    TmuxSession tmux(dir.path(), command, 80, 25);
    std::string screen;
    ASSERT_TRUE(tmux.WaitForText("sequence", screen)) << screen;
    // Well past the idle time (half a second), and the device's closing.
    constexpr auto kPause = std::chrono::milliseconds(1500);
    for (const char* key : {"Right", "Left", "q"}) {
      std::this_thread::sleep_for(kPause);
      tmux.SendKeys(key);
    }
    ASSERT_TRUE(WaitForFile(dir / "rc")) << tmux.Capture();
  }
  Collect(dir, capture, p);
  EXPECT_EQ(dir.Read("rc"), "255\n");
  EXPECT_EQ(dir.Read("err"), "");
  ExpectSounds(p, 3, 40.96, kLoadSlackMs);
  // For each click, none at the start.
  EXPECT_EQ(p.sessions, 3) << DescribeRuns(p.runs, kRate);
}

// The files the dynamic loader opened during a run made with
// LD_DEBUG_OUTPUT=<dir>/ld (its report is a file per process).
std::string LoadedFiles(const TempDir& dir) {
  std::string all;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    if (entry.path().filename().string().rfind("ld.", 0) == 0) all += dir.Read(entry.path().filename().string());
  return all;
}

// With auto the audio libraries are loaded at the first sound: a run that
// never sounds never loads them (some 6 MiB and 20 ms of its start), and
// its first click is heard whole all the same.
TEST(BuzzerSound, AutoLoadsTheAudioOnlyAtTheFirstSound) {
  for (bool clicks : {false, true}) {
    TempDir dir;
    if (clicks) dir.Write("KX.def", "B+\r\n");
    dir.Write("KXmadd.DAT", "");
    DiskAudioCapture capture(dir / "out.raw");
    KxcvRun run{dir.path(),
                {"--display=headless", "--sound=auto", "--keys=RIGHT Q"},
                {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", capture.path()},
                 {"LD_DEBUG", "files"}, {"LD_DEBUG_OUTPUT", dir / "ld"}},
                ""};
    KxcvResult result = RunKxcv(run);
    std::vector<ToneRun> runs = ToneRuns(capture.Finish());
    EXPECT_EQ(result.exitCode, 255) << result.err;
    std::string loaded = LoadedFiles(dir);
    ASSERT_NE(loaded.find("libncursesw"), std::string::npos) << "no loader report";
    EXPECT_EQ(loaded.find("libSDL2") != std::string::npos, clicks) << clicks;
    EXPECT_EQ(runs.size(), clicks ? 2u : 0u) << DescribeRuns(runs, kRate);
    for (const ToneRun& r : runs) EXPECT_GE(RunMs(r, kRate), 40.96);
  }
}

// No audio device: --sound=audio says so in one line and runs silent;
// auto, the bell and off say nothing. Nor does ALSA's library, which
// tells of a device it cannot open in lines of its own: the configuration
// it is given here names no device at all, sound card or not.
TEST(BuzzerSound, NoAudioDeviceIsOneLineOnlyWhenAudioWasAskedFor) {
  for (const char* driver : {"no-such-driver", "alsa"}) {
    for (const char* sound : {"--sound=audio", "--sound=auto", "--sound=bell", "--sound=off"}) {
      TempDir dir;
      dir.Write("KX.def", "B+\r\n");
      dir.Write("asound.conf", "");
      Played p = PlayRun(dir, sound, "RIGHT Q", {}, driver, {{"ALSA_CONFIG_PATH", dir / "asound.conf"}});
      EXPECT_EQ(p.result.exitCode, 255) << driver << sound << p.result.err;
      EXPECT_EQ(p.logged.size(), 2u) << driver << sound;  // the machine's buzzer sounded all the same
      if (std::string(sound) == "--sound=audio") {
        EXPECT_EQ(p.result.err.rfind("kxcv: no audio device (", 0), 0u) << driver << p.result.err;
        EXPECT_EQ(std::count(p.result.err.begin(), p.result.err.end(), '\n'), 1) << driver << p.result.err;
      } else {
        EXPECT_EQ(p.result.err, "") << driver << sound;
      }
    }
  }
}

// The audio loads and opens at the first sound, on a thread of its own,
// while the program goes on; what kxcv says after it still reaches stderr,
// also when the end comes while the device is opening. Without an input
// the program asks for its name; TAB and LEFT step the drive line, which
// beeps; then the key script runs out (3), or its snapshot cannot be
// written (2).
TEST(BuzzerSound, TheFirstSoundLeavesStderrToKxcvsLines) {
  struct Case {
    const char* keys;
    int exitCode;
    const char* line;  // what stderr begins with
  };
  const Case cases[] = {
      {"TAB LEFT", 3, "kxcv: the key script ran out"},
      {"TAB LEFT RETURN ESC @png:/nonexistent/x.png", 2, "kxcv: cannot write the snapshot /nonexistent/x.png"},
  };
  for (const char* driver : {"disk", "dummy"}) {
    for (const Case& c : cases) {
      TempDir dir;
      KxcvRun run{dir.path(),
                  {"--display=headless", "--sound=auto", "--sound-log=" + dir / "log", std::string("--keys=") + c.keys},
                  {{"SDL_AUDIODRIVER", driver}, {"SDL_DISKAUDIOFILE", "/dev/null"}},
                  ""};
      KxcvResult result = RunKxcv(run);
      std::string about = std::string(driver) + ", " + c.keys + ":\n" + result.err;
      EXPECT_EQ(result.exitCode, c.exitCode) << about;
      EXPECT_EQ(result.err.rfind(c.line, 0), 0u) << about;
      EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << about;
      EXPECT_NE(dir.Read("log"), "") << "no sound before the end: " << about;
    }
  }
}

}  // namespace
