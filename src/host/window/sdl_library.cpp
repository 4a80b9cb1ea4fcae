#include "host/window/sdl_library.h"

#include <SDL.h>
#include <dlfcn.h>

#include <string>

namespace host {
namespace {

std::string loadError;

void* Library() {
  static void* library = [] {
    void* opened = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!opened) {
      const char* why = dlerror();
      loadError = why ? why : "cannot load libSDL2-2.0.so.0";
    }
    return opened;
  }();
  return library;
}

}  // namespace

void* SdlSymbol(const char* name) {
  void* library = Library();
  return library ? dlsym(library, name) : nullptr;
}

const char* SdlLoadError() {
  Library();
  return loadError.c_str();
}

}  // namespace host

// Each function looks its real one up once; without the library it does
// nothing and reports failure where it has a way to (the subsystems do
// not start, so nothing else is called).
#define KXCV_SDL_FORWARD(name, ...)                                                       \
  static const auto real = reinterpret_cast<decltype(&name)>(host::SdlSymbol(#name)); \
  if (real) return real(__VA_ARGS__)

int SDL_InitSubSystem(Uint32 flags) {
  KXCV_SDL_FORWARD(SDL_InitSubSystem, flags);
  return -1;
}
const char* SDL_GetError(void) {
  KXCV_SDL_FORWARD(SDL_GetError);
  return host::SdlLoadError();
}
SDL_bool SDL_SetHint(const char* name, const char* value) {
  KXCV_SDL_FORWARD(SDL_SetHint, name, value);
  return SDL_FALSE;
}
void SDL_LogGetOutputFunction(SDL_LogOutputFunction* callback, void** userdata) {
  KXCV_SDL_FORWARD(SDL_LogGetOutputFunction, callback, userdata);
  if (callback) *callback = nullptr;
  if (userdata) *userdata = nullptr;
}
void SDL_LogSetOutputFunction(SDL_LogOutputFunction callback, void* userdata) {
  KXCV_SDL_FORWARD(SDL_LogSetOutputFunction, callback, userdata);
}
const char* SDL_GetKeyName(SDL_Keycode key) {
  KXCV_SDL_FORWARD(SDL_GetKeyName, key);
  return "";
}
const char* SDL_GetCurrentVideoDriver(void) {
  KXCV_SDL_FORWARD(SDL_GetCurrentVideoDriver);
  return nullptr;
}
const char* SDL_GetPixelFormatName(Uint32 format) {
  KXCV_SDL_FORWARD(SDL_GetPixelFormatName, format);
  return "";
}
int SDL_GetDisplayUsableBounds(int displayIndex, SDL_Rect* rect) {
  KXCV_SDL_FORWARD(SDL_GetDisplayUsableBounds, displayIndex, rect);
  return -1;
}
SDL_Window* SDL_CreateWindow(const char* title, int x, int y, int w, int h, Uint32 flags) {
  KXCV_SDL_FORWARD(SDL_CreateWindow, title, x, y, w, h, flags);
  return nullptr;
}
void SDL_DestroyWindow(SDL_Window* window) { KXCV_SDL_FORWARD(SDL_DestroyWindow, window); }
void SDL_SetWindowTitle(SDL_Window* window, const char* title) {
  KXCV_SDL_FORWARD(SDL_SetWindowTitle, window, title);
}
void SDL_SetWindowMinimumSize(SDL_Window* window, int min_w, int min_h) {
  KXCV_SDL_FORWARD(SDL_SetWindowMinimumSize, window, min_w, min_h);
}
SDL_Surface* SDL_GetWindowSurface(SDL_Window* window) {
  KXCV_SDL_FORWARD(SDL_GetWindowSurface, window);
  return nullptr;
}
int SDL_UpdateWindowSurface(SDL_Window* window) {
  KXCV_SDL_FORWARD(SDL_UpdateWindowSurface, window);
  return -1;
}
SDL_Surface* SDL_CreateRGBSurfaceWithFormat(Uint32 flags, int width, int height, int depth, Uint32 format) {
  KXCV_SDL_FORWARD(SDL_CreateRGBSurfaceWithFormat, flags, width, height, depth, format);
  return nullptr;
}
void SDL_FreeSurface(SDL_Surface* surface) { KXCV_SDL_FORWARD(SDL_FreeSurface, surface); }
int SDL_LockSurface(SDL_Surface* surface) {
  KXCV_SDL_FORWARD(SDL_LockSurface, surface);
  return -1;
}
void SDL_UnlockSurface(SDL_Surface* surface) { KXCV_SDL_FORWARD(SDL_UnlockSurface, surface); }
int SDL_FillRect(SDL_Surface* dst, const SDL_Rect* rect, Uint32 color) {
  KXCV_SDL_FORWARD(SDL_FillRect, dst, rect, color);
  return -1;
}
Uint32 SDL_MapRGB(const SDL_PixelFormat* format, Uint8 r, Uint8 g, Uint8 b) {
  KXCV_SDL_FORWARD(SDL_MapRGB, format, r, g, b);
  return 0;
}
void SDL_GetRGB(Uint32 pixel, const SDL_PixelFormat* format, Uint8* r, Uint8* g, Uint8* b) {
  KXCV_SDL_FORWARD(SDL_GetRGB, pixel, format, r, g, b);
  *r = *g = *b = 0;
}
int SDL_PollEvent(SDL_Event* event) {
  KXCV_SDL_FORWARD(SDL_PollEvent, event);
  return 0;
}
int SDL_WaitEventTimeout(SDL_Event* event, int timeout) {
  KXCV_SDL_FORWARD(SDL_WaitEventTimeout, event, timeout);
  return 0;
}
int SDL_PeepEvents(SDL_Event* events, int numevents, SDL_eventaction action, Uint32 minType, Uint32 maxType) {
  KXCV_SDL_FORWARD(SDL_PeepEvents, events, numevents, action, minType, maxType);
  return -1;
}
Uint8 SDL_EventState(Uint32 type, int state) {
  KXCV_SDL_FORWARD(SDL_EventState, type, state);
  return 0;
}
void SDL_StartTextInput(void) { KXCV_SDL_FORWARD(SDL_StartTextInput); }
void SDL_StopTextInput(void) { KXCV_SDL_FORWARD(SDL_StopTextInput); }
void SDL_SetTextInputRect(const SDL_Rect* rect) { KXCV_SDL_FORWARD(SDL_SetTextInputRect, rect); }
SDL_AudioDeviceID SDL_OpenAudioDevice(const char* device, int iscapture, const SDL_AudioSpec* desired,
                                      SDL_AudioSpec* obtained, int allowed_changes) {
  KXCV_SDL_FORWARD(SDL_OpenAudioDevice, device, iscapture, desired, obtained, allowed_changes);
  return 0;
}
void SDL_PauseAudioDevice(SDL_AudioDeviceID dev, int pause_on) {
  KXCV_SDL_FORWARD(SDL_PauseAudioDevice, dev, pause_on);
}
void SDL_CloseAudioDevice(SDL_AudioDeviceID dev) { KXCV_SDL_FORWARD(SDL_CloseAudioDevice, dev); }
void SDL_TLSCleanup(void) { KXCV_SDL_FORWARD(SDL_TLSCleanup); }
