#include "host/window/buzzer_audio.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <thread>

#include "support/audio_samples.h"
#include "support/disk_audio_capture.h"
#include "support/temp_dir.h"

namespace host {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::microseconds;
using std::chrono::milliseconds;

// SDL's disk driver: every sample the device plays goes into a pipe,
// read back at every opening of the device.
class DiskAudio {
 public:
  explicit DiskAudio(const std::string& driver = "disk") : capture(dir / "out.raw") {
    setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
    setenv("SDL_DISKAUDIOFILE", capture.path().c_str(), 1);
  }
  ~DiskAudio() {
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
  }
  // Once the device is closed.
  std::vector<int16_t> Samples() { return capture.Finish(); }
  TempDir dir;
  DiskAudioCapture capture;
};

// Sounds the buzzer for `length` in real time; the length the hook saw.
microseconds Sound(BuzzerSound& audio, microseconds length) {
  Clock::time_point on = Clock::now();
  audio.Buzzer(true, on);
  std::this_thread::sleep_for(length);
  Clock::time_point off = Clock::now();
  audio.Buzzer(false, off);
  return std::chrono::duration_cast<microseconds>(off - on);
}

// A click and a short beep through the device, as long as the buzzer was
// on to the sample, at 2 kHz, a quarter of full scale, silence around them;
// closing the device right after the beep still plays it whole.
TEST(BuzzerAudio, TheDevicePlaysEachSoundAsLongAsTheBuzzerWasOn) {
  DiskAudio disk;
  std::string error;
  std::unique_ptr<BuzzerSound> audio = OpenBuzzerAudio(AudioOpening::Now, error);
  ASSERT_TRUE(audio) << error;
  std::this_thread::sleep_for(milliseconds(30));
  microseconds click = Sound(*audio, microseconds(40960));
  std::this_thread::sleep_for(milliseconds(30));
  microseconds beep = Sound(*audio, microseconds(5376));
  audio.reset();
  std::vector<int16_t> samples = disk.Samples();
  std::vector<ToneRun> runs = ToneRuns(samples);
  ASSERT_EQ(runs.size(), 2u) << DescribeRuns(runs, kAudioRate);
  int i = 0;
  for (microseconds length : {click, beep}) {
    EXPECT_NEAR(static_cast<double>(runs[i].length), length.count() * kAudioRate / 1e6, 1.0) << i;
    EXPECT_DOUBLE_EQ(RunHz(runs[i], kAudioRate), 2000.0) << i;
    EXPECT_EQ(runs[i].high, 8192) << i;
    EXPECT_EQ(runs[i].low, -8192) << i;
    ++i;
  }
  EXPECT_GT(runs[1].start, runs[0].start + runs[0].length + kAudioRate / 100);  // the 30 ms between
  EXPECT_LT(runs[1].start + runs[1].length, samples.size());
}

// Silence longer than the idle time closes the device; the next sound
// opens it again and is heard as long as the buzzer was on all the same,
// a sound that ends before the device is back included.
TEST(BuzzerAudio, TheDeviceClosesWhileSilentAndTheNextSoundIsHeardWhole) {
  DiskAudio disk;
  std::string error;
  std::unique_ptr<BuzzerSound> audio = OpenBuzzerAudio(AudioOpening::Now, error);
  ASSERT_TRUE(audio) << error;
  std::vector<microseconds> lengths;
  lengths.push_back(Sound(*audio, microseconds(40960)));
  std::this_thread::sleep_for(2 * kAudioIdle);
  lengths.push_back(Sound(*audio, microseconds(40960)));
  std::this_thread::sleep_for(2 * kAudioIdle);
  lengths.push_back(Sound(*audio, microseconds(100)));  // likely over before the device is back
  audio.reset();
  std::vector<int16_t> samples = disk.Samples();
  std::vector<ToneRun> runs = ToneRuns(samples);
  EXPECT_EQ(disk.capture.Sessions(), 3);
  ASSERT_EQ(runs.size(), 3u) << DescribeRuns(runs, kAudioRate);
  for (size_t i = 0; i < runs.size(); ++i) {
    EXPECT_NEAR(static_cast<double>(runs[i].length), lengths[i].count() * kAudioRate / 1e6, 1.0) << i;
    EXPECT_EQ(runs[i].high, 8192) << i;
  }
  EXPECT_DOUBLE_EQ(RunHz(runs[1], kAudioRate), 2000.0);
}

// No device: nothing, the reason, and not a word on stderr; the next
// open finds the device again.
TEST(BuzzerAudio, NoDeviceIsAReasonAndSilence) {
  {
    DiskAudio none("no-such-driver");
    std::string error;
    testing::internal::CaptureStderr();
    std::unique_ptr<BuzzerSound> audio = OpenBuzzerAudio(AudioOpening::Now, error);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(audio);
    EXPECT_NE(error, "");
  }
  DiskAudio disk;
  std::string error;
  testing::internal::CaptureStderr();
  std::unique_ptr<BuzzerSound> audio = OpenBuzzerAudio(AudioOpening::Now, error);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");  // the disk driver's warning is kept off it
  EXPECT_TRUE(audio) << error;
}

}  // namespace
}  // namespace host
