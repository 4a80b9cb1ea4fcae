// The buzzer's sound: a square wave at the PC-9801 buzzer's own pitch for
// exactly as long as the buzzer is on. The desktop's audio and the web page
// play this same wave.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace host {

constexpr int kBuzzerPitchHz = 2000;       // the buzzer's pitch, about 2 kHz
constexpr double kBuzzerDuty = 0.5;        // high for half of each period
constexpr double kBuzzerAmplitude = 0.25;  // of full scale: clear, never harsh
// The wave's two levels in 16-bit samples: +level, then -level; silence is 0.
constexpr int16_t kBuzzerLevel = static_cast<int16_t>(32768 * kBuzzerAmplitude);

// Turns the buzzer's timed starts and stops into a stream of samples. The
// machine's hook reports each switch with its time; the audio device asks
// for the next samples, in blocks, some time later. Each sound is placed a
// little behind real time (two blocks), so that it is known before its
// samples are due, and its length comes from the two switch times alone,
// so the device's own pace can neither cut it short nor draw it out. Not
// thread-safe: the caller locks.
class BuzzerWave {
 public:
  using Clock = std::chrono::steady_clock;

  // `rate` samples a second, delivered in blocks of `block` samples.
  BuzzerWave(int rate, int block);

  // The buzzer started (true) or stopped at `t`.
  void Buzzer(bool on, Clock::time_point t);
  // The next `count` samples of the stream, asked for at `now`.
  void Render(int16_t* out, size_t count, Clock::time_point now);
  // True when no sound is going and every sound has been rendered.
  bool Drained() const;

 private:
  struct Switch {
    bool on;
    Clock::time_point t;
  };
  struct Sound {
    int64_t start;  // sample positions; end is past the last sample
    int64_t end;
  };
  static constexpr int64_t kOpen = INT64_MAX;  // the end of a sound still going

  int64_t Samples(Clock::duration d) const;
  void Place(Clock::time_point now);

  int rate_;
  Clock::duration lag_;
  int64_t position_ = 0;  // of the next sample rendered
  std::vector<Switch> switches_;  // reported, not placed yet
  std::deque<Sound> sounds_;      // placed, not wholly rendered
  Clock::time_point soundOn_{};   // when the last sound started, none yet
  Clock::time_point soundOff_{};  // and when it stopped
  int64_t lastEnd_ = 0;           // where it ended
  bool on_ = false;
};

}  // namespace host
