#include "host/window/buzzer_audio.h"

#include <SDL.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "host/sound/buzzer_wave.h"
#include "host/window/audio_library_logs.h"

namespace host {
namespace {

using Clock = BuzzerWave::Clock;

// SDL's audio, once for the run, its messages and ALSA's going nowhere.
// The subsystem stays up once it is: SDL's ALSA driver watches for new
// devices on a thread that looks for its end only every 100 ms, and
// quitting waits for it, which would hold up every start without a
// device and every end. The thread sleeps; the process's end takes it.
bool SetUpSdlAudio(std::string& error) {
  // SDL would otherwise turn SIGINT and SIGTERM into events nobody reads,
  // and kxcv would no longer end on them.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "kxcv");
  SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, "buzzer");
  QuietAudioLibraries();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return false;
  }
  return true;
}

// The last sound of the run may take this long to be rendered; a buzzer
// left on at the end is cut there.
constexpr auto kPlayOutLimit = std::chrono::milliseconds(500);

// The device opens when the buzzer starts and closes after kAudioIdle of
// silence; a keeper thread does both, so that the program never waits on
// the device. Switches reported while no device plays them wait for the
// next one, which starts its wave with them.
class BuzzerAudio final : public BuzzerSound {
 public:
  BuzzerAudio() = default;
  BuzzerAudio(const BuzzerAudio&) = delete;
  BuzzerAudio& operator=(const BuzzerAudio&) = delete;

  // The first opening says whether there is a device at all: now, on the
  // caller's thread, or at the first sound, on the keeper's. A device
  // missing then stays unheard; one that goes later is looked for again
  // at each sound.
  bool Start(AudioOpening when, std::string& error) {
    if (when == AudioOpening::Now && !OpenFirst(error)) return false;
    opened_ = when == AudioOpening::Now;
    keeper_ = std::thread([this] {
      Keep();
      // SDL keeps an error buffer for every thread that called it, and
      // frees it only for its own threads.
      if (opened_) SDL_TLSCleanup();
    });
    return true;
  }

  ~BuzzerAudio() override {
    if (!keeper_.joinable()) return;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      quit_ = true;
      quitBy_ = Clock::now() + kPlayOutLimit;
    }
    wake_.notify_one();
    keeper_.join();
  }

  void Buzzer(bool on, Clock::time_point t) override {
    std::lock_guard<std::mutex> lock(mutex_);
    if (none_) return;
    if (live_) {
      wave_->Buzzer(on, t);
      return;
    }
    pending_.push_back({on, t});
    wake_.notify_one();
  }

 private:
  struct Switch {
    bool on;
    Clock::time_point t;
  };

  // SDL set up and the device opened for the first time.
  bool OpenFirst(std::string& error) {
    return SetUpSdlAudio(error) && OpenDevice(error);
  }

  // The device opens paused, so the wave can be made for the rate and the
  // block it got before the first samples are asked for. Called without
  // the lock; no device is open.
  bool OpenDevice(std::string& error) {
    SDL_AudioSpec want{};
    want.freq = kAudioRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = kAudioBlock;
    want.callback = Fill;
    want.userdata = this;
    SDL_AudioSpec got{};
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &got,
                                                   SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    std::lock_guard<std::mutex> lock(mutex_);
    if (device == 0) {
      error = SDL_GetError();
      pending_.clear();  // the device is gone: those sounds are not heard
      return false;
    }
    device_ = device;
    wave_.emplace(got.freq, got.samples);
    block_ = std::chrono::milliseconds(got.samples * 1000 / got.freq + 1);
    for (const Switch& s : pending_) wave_->Buzzer(s.on, s.t);
    pending_.clear();
    lastSound_ = Clock::now();
    live_ = true;
    // Under the lock: SDL calls no Fill while the device is paused, so its
    // thread never holds SDL's lock waiting for ours.
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }

  // The keeper: opens the device for switches waiting, closes it once it
  // has played everything and kept silent for kAudioIdle, or at the end
  // once the blocks in flight have played. The lock is let go while SDL
  // opens or closes a device (closing waits for SDL's thread, which may be
  // waiting for the lock in Fill).
  void Keep() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      if (!live_) {
        if (!pending_.empty()) {
          bool first = !opened_;
          opened_ = true;
          lock.unlock();
          // A device that does not open goes unheard without a word: kxcv
          // speaks of the device only at the start.
          std::string ignored;
          bool open = first ? OpenFirst(ignored) : OpenDevice(ignored);
          lock.lock();
          if (first && !open) {
            none_ = true;
            pending_.clear();
          }
        } else if (quit_) {
          return;
        } else {
          wake_.wait(lock);
        }
        continue;
      }
      Clock::time_point now = Clock::now();
      Clock::time_point quiet = lastSound_ + (quit_ ? 2 * block_ : Clock::duration(kAudioIdle));
      if ((wave_->Drained() && now >= quiet) || (quit_ && now >= quitBy_)) {
        live_ = false;
        SDL_AudioDeviceID device = device_;
        device_ = 0;
        lock.unlock();
        SDL_CloseAudioDevice(device);
        lock.lock();
        continue;
      }
      // While a sound is being rendered `quiet` moves on; at least a block
      // between looks, so that a device yet to ask for its first block is
      // not spun on.
      wake_.wait_until(lock, std::max(quiet, now + block_));
    }
  }

  static void Fill(void* self, Uint8* stream, int bytes) {
    auto* audio = static_cast<BuzzerAudio*>(self);
    Clock::time_point now = Clock::now();
    std::lock_guard<std::mutex> lock(audio->mutex_);
    bool sounding = !audio->wave_->Drained();
    audio->wave_->Render(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(bytes) / sizeof(int16_t), now);
    if (sounding) audio->lastSound_ = now;
  }

  std::mutex mutex_;  // guards everything below but the thread
  std::condition_variable wake_;
  std::thread keeper_;
  SDL_AudioDeviceID device_ = 0;
  std::optional<BuzzerWave> wave_;  // the open device's; made anew at each opening
  std::vector<Switch> pending_;     // reported while no device takes them
  bool live_ = false;               // the device is open and its wave takes switches
  bool opened_ = false;             // the first opening was tried (the keeper's only, once started)
  bool none_ = false;               // it failed: the buzzer stays silent
  bool quit_ = false;
  Clock::time_point quitBy_{};
  Clock::time_point lastSound_{};   // the last block with sound in it, or the opening
  Clock::duration block_{};         // a block's time, rounded up
};

}  // namespace

std::unique_ptr<BuzzerSound> OpenBuzzerAudio(AudioOpening when, std::string& error) {
  auto audio = std::make_unique<BuzzerAudio>();
  if (!audio->Start(when, error)) return nullptr;
  return audio;
}

}  // namespace host
