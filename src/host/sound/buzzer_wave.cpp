#include "host/sound/buzzer_wave.h"

#include <algorithm>

namespace host {
namespace {

// Sample n of a sound: high for the first part of each period, low for the
// rest, counted in whole samples so that no rate drifts the pitch.
int16_t WaveSample(int64_t n, int rate) {
  int64_t phase = n * kBuzzerPitchHz % rate;
  return phase < static_cast<int64_t>(rate * kBuzzerDuty) ? kBuzzerLevel : static_cast<int16_t>(-kBuzzerLevel);
}

}  // namespace

BuzzerWave::BuzzerWave(int rate, int block)
    : rate_(rate),
      lag_(std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(2LL * block * 1000000000LL / rate))) {}

int64_t BuzzerWave::Samples(Clock::duration d) const {
  int64_t ns = std::chrono::duration_cast<std::chrono::nanoseconds>(d).count();
  return (ns * rate_ + (ns < 0 ? -500000000LL : 500000000LL)) / 1000000000LL;
}

void BuzzerWave::Buzzer(bool on, Clock::time_point t) { switches_.push_back({on, t}); }

// The samples asked for now stand for real time `lag_` ago; a start lands
// where its time falls on that scale, but never on samples already
// rendered, and never closer to the sound before than the buzzer's silence
// between them (up to `lag_`), so that a device behind its time does not
// run two clicks into one. A stop lands exactly the sound's length after
// its start.
void BuzzerWave::Place(Clock::time_point now) {
  Clock::time_point anchor = now - lag_;
  for (const Switch& s : switches_) {
    if (s.on == on_) continue;
    on_ = s.on;
    if (s.on) {
      int64_t start = std::max(position_, position_ + Samples(s.t - anchor));
      if (soundOn_ != Clock::time_point{})
        start = std::max(start, lastEnd_ + std::min(Samples(s.t - soundOff_), Samples(lag_)));
      soundOn_ = s.t;
      sounds_.push_back({start, kOpen});
    } else {
      Sound& sound = sounds_.back();
      sound.end = std::max(position_, sound.start + Samples(s.t - soundOn_));
      soundOff_ = s.t;
      lastEnd_ = sound.end;
    }
  }
  switches_.clear();
}

void BuzzerWave::Render(int16_t* out, size_t count, Clock::time_point now) {
  Place(now);
  for (size_t i = 0; i < count; ++i) {
    int64_t p = position_ + static_cast<int64_t>(i);
    while (!sounds_.empty() && sounds_.front().end <= p) sounds_.pop_front();
    bool sounding = !sounds_.empty() && sounds_.front().start <= p;
    out[i] = sounding ? WaveSample(p - sounds_.front().start, rate_) : 0;
  }
  position_ += static_cast<int64_t>(count);
  while (!sounds_.empty() && sounds_.front().end <= position_) sounds_.pop_front();
}

bool BuzzerWave::Drained() const { return switches_.empty() && !on_ && sounds_.empty(); }

}  // namespace host
