#include "host/window/buzzer_audio.h"

#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <mutex>
#include <optional>

#include "host/buzzer_wave.h"

namespace host {
namespace {

using Clock = BuzzerWave::Clock;

// ALSA's library writes its complaints to stderr (no card, a buffer
// underrun), and SDL's disk driver a warning; over the terminal display
// they would land on the screen. kxcv says what it has to say itself.
class QuietStderr {
 public:
  QuietStderr() : saved_(::fcntl(2, F_DUPFD_CLOEXEC, 3)) {
    if (saved_ < 0) return;  // it could not be put back
    int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0) {
      ::dup2(null, 2);
      ::close(null);
    }
  }
  ~QuietStderr() {
    if (saved_ < 0) return;
    ::dup2(saved_, 2);
    ::close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_;
};

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// Later ALSA complaints (an underrun while the machine is busy) go nowhere
// too; ALSA is only there when SDL loaded it.
void QuietAlsa() {
  void* alsa = ::dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
  if (!alsa) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(::dlsym(alsa, "snd_lib_error_set_handler"))) set(IgnoreAlsaError);
  ::dlclose(alsa);
}

class BuzzerAudio final : public BuzzerSound {
 public:
  BuzzerAudio() = default;
  BuzzerAudio(const BuzzerAudio&) = delete;
  BuzzerAudio& operator=(const BuzzerAudio&) = delete;

  // The device opens paused, so the wave can be made for the rate and the
  // block it got before the first samples are asked for.
  bool Open(std::string& error) {
    SDL_AudioSpec want{};
    want.freq = kAudioRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = kAudioBlock;
    want.callback = Fill;
    want.userdata = this;
    SDL_AudioSpec got{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got,
                                  SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (device_ == 0) {
      error = SDL_GetError();
      return false;
    }
    wave_.emplace(got.freq, got.samples);
    blockMs_ = static_cast<Uint32>(got.samples * 1000 / got.freq + 1);
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }

  ~BuzzerAudio() override {
    if (device_ == 0) return;
    if (!sounded_) {
      SDL_CloseAudioDevice(device_);
      return;
    }
    // The last sound (the click of the key that ended the program) plays
    // out before the device closes: its samples rendered, then the
    // device's blocks in flight.
    for (Uint32 waited = 0; waited < 500; waited += 2) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        if (wave_->Drained()) break;
      }
      SDL_Delay(2);
    }
    SDL_Delay(2 * blockMs_);
    SDL_CloseAudioDevice(device_);
  }

  void Buzzer(bool on, Clock::time_point t) override {
    std::lock_guard<std::mutex> lock(mutex_);
    wave_->Buzzer(on, t);
    sounded_ = true;
  }

 private:
  static void Fill(void* self, Uint8* stream, int bytes) {
    auto* audio = static_cast<BuzzerAudio*>(self);
    Clock::time_point now = Clock::now();
    std::lock_guard<std::mutex> lock(audio->mutex_);
    audio->wave_->Render(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(bytes) / sizeof(int16_t), now);
  }

  SDL_AudioDeviceID device_ = 0;
  std::mutex mutex_;
  std::optional<BuzzerWave> wave_;
  Uint32 blockMs_ = 0;
  bool sounded_ = false;  // nothing to play out otherwise
};

}  // namespace

std::unique_ptr<BuzzerSound> OpenBuzzerAudio(std::string& error) {
  // SDL would otherwise turn SIGINT and SIGTERM into events nobody reads,
  // and kxcv would no longer end on them.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "kxcv");
  SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, "buzzer");
  QuietStderr quiet;
  // The subsystem stays up once it is: SDL's ALSA driver watches for new
  // devices on a thread that looks for its end only every 100 ms, and
  // quitting waits for it, which would hold up every start without a
  // device and every end. The thread sleeps; the process's end takes it.
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  QuietAlsa();
  auto audio = std::make_unique<BuzzerAudio>();
  if (!audio->Open(error)) return nullptr;
  return audio;
}

}  // namespace host
