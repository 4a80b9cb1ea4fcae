#include "host/window/audio_library_logs.h"

#include <SDL.h>
#include <dlfcn.h>

namespace host {
namespace {

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// ALSA writes every fault to stderr unless it has a handler, and SDL's
// driver sets none. Loaded here first, the library has ours before SDL
// loads it (SDL's load finds it as it is) and before its first call,
// which already complains where there is no card. The handle is kept, so
// the library and its handler stay for the run.
void QuietAlsa() {
  void* alsa = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!alsa) return;  // SDL finds no ALSA either
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(::dlsym(alsa, "snd_lib_error_set_handler"))) set(IgnoreAlsaError);
}

// SDL's messages about audio (the disk driver warns at every opening) go
// nowhere; others go on to SDL's own output.
SDL_LogOutputFunction sdlLog = nullptr;
void* sdlLogData = nullptr;

void QuietAudioLog(void* data, int category, SDL_LogPriority priority, const char* message) {
  if (category == SDL_LOG_CATEGORY_AUDIO) return;
  if (sdlLog) sdlLog(data, category, priority, message);
}

void QuietSdlAudioLog() {
  SDL_LogOutputFunction current = nullptr;
  SDL_LogGetOutputFunction(&current, &sdlLogData);
  if (current == QuietAudioLog) return;
  sdlLog = current;
  SDL_LogSetOutputFunction(QuietAudioLog, sdlLogData);
}

}  // namespace

void QuietAudioLibraries() {
  QuietAlsa();
  QuietSdlAudioLog();
}

}  // namespace host
