#include "host/sound/buzzer_wave.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/audio_samples.h"

namespace host {
namespace {

using Clock = BuzzerWave::Clock;
using std::chrono::duration_cast;
using std::chrono::microseconds;
using std::chrono::milliseconds;

const Clock::time_point kT0 = Clock::time_point{} + std::chrono::seconds(10);

struct Switch {
  bool on;
  microseconds at;  // after kT0
};

// A device that asks for a block at each of `asks` (after kT0), every
// switch reported before the ask that follows it, as the machine's hook
// and the audio thread would meet.
std::vector<int16_t> Play(int rate, int block, const std::vector<Switch>& switches,
                          const std::vector<microseconds>& asks) {
  BuzzerWave wave(rate, block);
  std::vector<int16_t> samples;
  size_t next = 0;
  for (microseconds ask : asks) {
    while (next < switches.size() && switches[next].at <= ask) {
      wave.Buzzer(switches[next].on, kT0 + switches[next].at);
      ++next;
    }
    std::vector<int16_t> out(static_cast<size_t>(block), 1);
    wave.Render(out.data(), out.size(), kT0 + ask);
    samples.insert(samples.end(), out.begin(), out.end());
  }
  return samples;
}

// Asks every `period`, from kT0 for `total`.
std::vector<microseconds> Steady(microseconds period, microseconds total, microseconds jitter = {}) {
  std::vector<microseconds> asks;
  int i = 0;
  for (microseconds t{}; t < total; t += period, ++i) asks.push_back(t + (i % 2 ? jitter : -jitter));
  return asks;
}

size_t SamplesOf(microseconds d, int rate) {
  return static_cast<size_t>(std::llround(static_cast<double>(d.count()) * rate / 1e6));
}

const microseconds kBlock48k{5333};  // 256 samples at 48 kHz

// One sound and its length in samples, however the device's asks fall:
// steady, with jitter, in bursts of two blocks, or a sound shorter than a
// block (the short beep).
TEST(BuzzerWave, ASoundLastsExactlyAsLongAsTheBuzzerIsOn) {
  struct Case {
    const char* name;
    microseconds on, off;
    std::vector<microseconds> asks;
  };
  std::vector<microseconds> bursts;
  for (microseconds t{}; t < milliseconds(300); t += 2 * kBlock48k) {
    bursts.push_back(t);
    bursts.push_back(t + microseconds(50));
  }
  std::vector<Case> cases = {
      {"click", milliseconds(50), milliseconds(50) + microseconds(40960), Steady(kBlock48k, milliseconds(300))},
      {"short beep", milliseconds(50), milliseconds(50) + microseconds(5376), Steady(kBlock48k, milliseconds(300))},
      {"click, jitter", microseconds(51234), microseconds(92194),
       Steady(kBlock48k, milliseconds(300), microseconds(1500))},
      {"click, bursts", microseconds(51234), microseconds(92194), bursts},
      {"beep between asks", microseconds(50100), microseconds(55476), Steady(kBlock48k, milliseconds(300))},
  };
  for (const Case& c : cases) {
    std::vector<ToneRun> runs = ToneRuns(Play(48000, 256, {{true, c.on}, {false, c.off}}, c.asks));
    ASSERT_EQ(runs.size(), 1u) << c.name << DescribeRuns(runs, 48000);
    EXPECT_EQ(runs[0].length, SamplesOf(c.off - c.on, 48000)) << c.name;
    EXPECT_EQ(runs[0].low, -kBuzzerLevel) << c.name;
    EXPECT_EQ(runs[0].high, kBuzzerLevel) << c.name;
    EXPECT_DOUBLE_EQ(RunHz(runs[0], 48000), 2000.0) << c.name;
  }
}

// The sound follows the buzzer closely: it starts within three blocks of
// the switch, and where the buzzer's switches lie apart, so do the sounds.
TEST(BuzzerWave, SoundsFollowTheBuzzerWithSilenceBetween) {
  std::vector<Switch> switches;
  for (int i = 0; i < 4; ++i) {
    microseconds on = milliseconds(20 + 100 * i);
    switches.push_back({true, on});
    switches.push_back({false, on + microseconds(40960)});
  }
  std::vector<int16_t> samples = Play(48000, 256, switches, Steady(kBlock48k, milliseconds(500)));
  std::vector<ToneRun> runs = ToneRuns(samples);
  ASSERT_EQ(runs.size(), 4u) << DescribeRuns(runs, 48000);
  for (size_t i = 0; i < runs.size(); ++i) {
    size_t due = SamplesOf(milliseconds(20 + 100 * static_cast<int>(i)), 48000);
    EXPECT_GE(runs[i].start, due) << i;
    EXPECT_LE(runs[i].start, due + 3 * 256) << i;
    EXPECT_EQ(runs[i].length, SamplesOf(microseconds(40960), 48000)) << i;
    if (i > 0) {
      EXPECT_NEAR(static_cast<double>(runs[i].start - runs[i - 1].start), 4800.0, 256.0) << i;
    }
  }
}

// Keys typed ahead click back to back, 0.3 ms apart. A device that falls
// behind its time (it asks every 7 ms for 5.3 ms of samples) still plays
// them apart, each with its length, with the buzzer's silence between.
TEST(BuzzerWave, ClicksBackToBackStayApartOnADeviceBehindItsTime) {
  std::vector<Switch> switches;
  microseconds on = milliseconds(20);
  for (int i = 0; i < 5; ++i) {
    switches.push_back({true, on});
    switches.push_back({false, on + microseconds(40960)});
    on += microseconds(40960 + 300);
  }
  for (microseconds period : {microseconds(7000), kBlock48k}) {
    std::vector<ToneRun> runs = ToneRuns(Play(48000, 256, switches, Steady(period, milliseconds(600))));
    ASSERT_EQ(runs.size(), 5u) << DescribeRuns(runs, 48000);
    for (size_t i = 0; i < runs.size(); ++i) {
      EXPECT_EQ(runs[i].length, SamplesOf(microseconds(40960), 48000)) << i;
      if (i > 0) {
        EXPECT_GE(runs[i].start, runs[i - 1].start + runs[i - 1].length + SamplesOf(microseconds(300), 48000)) << i;
      }
    }
  }
}

// A device that rendered past the stop before it heard of it (it stalled,
// then asked for a burst) cannot take samples back, but stops at once.
TEST(BuzzerWave, AStopHeardLateEndsTheSoundAtOnce) {
  BuzzerWave wave(48000, 256);
  std::vector<int16_t> samples, block(256);
  wave.Buzzer(true, kT0);
  for (int i = 0; i < 20; ++i) {  // 20 blocks asked for within 1 ms
    wave.Render(block.data(), block.size(), kT0 + microseconds(50 * i));
    samples.insert(samples.end(), block.begin(), block.end());
  }
  wave.Buzzer(false, kT0 + milliseconds(41));
  EXPECT_FALSE(wave.Drained());
  wave.Render(block.data(), block.size(), kT0 + milliseconds(42));
  samples.insert(samples.end(), block.begin(), block.end());
  std::vector<ToneRun> runs = ToneRuns(samples);
  ASSERT_EQ(runs.size(), 1u) << DescribeRuns(runs, 48000);
  EXPECT_EQ(runs[0].start + runs[0].length, 20u * 256) << DescribeRuns(runs, 48000);
  EXPECT_TRUE(wave.Drained());
}

// Other rates: the pitch within a sample's rounding, the length exact.
TEST(BuzzerWave, OtherRatesKeepThePitchAndTheLength) {
  for (int rate : {44100, 22050, 96000}) {
    int block = rate / 100;
    std::vector<int16_t> samples =
        Play(rate, block, {{true, milliseconds(30)}, {false, milliseconds(30) + microseconds(40960)}},
             Steady(microseconds(10000), milliseconds(200)));
    std::vector<ToneRun> runs = ToneRuns(samples);
    ASSERT_EQ(runs.size(), 1u) << rate << DescribeRuns(runs, rate);
    EXPECT_EQ(runs[0].length, SamplesOf(microseconds(40960), rate)) << rate;
    EXPECT_NEAR(RunHz(runs[0], rate), 2000.0, 2000.0 * 2 / (static_cast<double>(rate) / 2000)) << rate;
  }
}

TEST(BuzzerWave, DrainedOnlyWhenEverySoundIsRendered) {
  BuzzerWave wave(48000, 256);
  std::vector<int16_t> block(256);
  EXPECT_TRUE(wave.Drained());
  wave.Buzzer(true, kT0);
  EXPECT_FALSE(wave.Drained());  // reported, not placed
  wave.Render(block.data(), block.size(), kT0 + milliseconds(1));
  wave.Buzzer(false, kT0 + milliseconds(5));
  wave.Render(block.data(), block.size(), kT0 + milliseconds(6));
  EXPECT_FALSE(wave.Drained());  // placed two blocks behind: not rendered yet
  int blocks = 0;
  while (!wave.Drained() && blocks < 10) {
    wave.Render(block.data(), block.size(), kT0 + milliseconds(6) + kBlock48k * ++blocks);
  }
  EXPECT_TRUE(wave.Drained());
  EXPECT_LE(blocks, 3);
  EXPECT_FALSE(ToneRuns(block).empty());  // the block with the sound's end
  wave.Render(block.data(), block.size(), kT0 + milliseconds(6) + kBlock48k * ++blocks);
  for (int16_t s : block) EXPECT_EQ(s, 0);  // and silence after it
}

}  // namespace
}  // namespace host
