// The window display: SDL2 gives the window, its events and a surface that
// the compositor's image is copied into (window_picture.cpp); keys are
// mapped in window_keys.cpp and typed one at a time through the same queue
// as the terminal's.
#include "host/window/window_frontend.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "host/picture/compositor.h"
#include "host/file_failures.h"
#include "host/keys/key_queue.h"
#include "host/keys/key_script.h"
#include "host/keys/script_feeder.h"
#include "host/picture/shown_state.h"
#include "host/window/window_keys.h"
#include "host/window/window_picture.h"
#include "host/window/window_scale.h"
#include "msdos/text_stream.h"
#include "pc98/busy.h"
#include "pc98/display.h"
#include "pc98/keyboard_bios.h"

namespace host {
namespace {

using Clock = std::chrono::steady_clock;

constexpr char kTitle[] = "kxcv";
// How long the title tells of a character that could not be typed.
constexpr auto kNoticeTime = std::chrono::seconds(3);
constexpr int kExitProgramEnded = 255;

bool Set(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

// A Wayland display's socket is a path, or a name in XDG_RUNTIME_DIR.
bool WaylandNamed() {
  return Set("WAYLAND_DISPLAY") && (std::getenv("WAYLAND_DISPLAY")[0] == '/' || Set("XDG_RUNTIME_DIR"));
}

// The desktop named in the environment did not answer.
std::string NoDesktop() {
  std::string named;
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
    if (Set(name)) named += std::string(named.empty() ? "" : ", ") + name + "=" + std::getenv(name);
  return "cannot open a window on the desktop at " + named + " (" + SDL_GetError() + ")";
}

class WindowFrontend : public Frontend {
 public:
  WindowFrontend(KeyScript script, SnapshotWriter snapshots, std::optional<int> scale)
      : feeder_(std::move(script), std::move(snapshots)), fixedScale_(scale) {}
  ~WindowFrontend() override { Close(); }

  std::string Open() {
    if (!Set("DISPLAY") && !WaylandNamed())
      return "the window display needs a desktop (DISPLAY or WAYLAND_DISPLAY names none)";
    // kxcv's signals stay its own: SDL would turn them into a close.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The picture is copied into the window as it is: no renderer (OpenGL
    // would start its threads and make the window anew for a surface).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The input method shows what is being composed in its own window; the
    // program sees only the text it commits.
    SDL_SetHint(SDL_HINT_IME_INTERNAL_EDITING, "1");
    // Only a desktop will do, and only the one the environment names: SDL
    // would go on to a window drawn off screen, which nobody sees, and a
    // desktop library looking for a desktop that is not there says so on
    // stderr.
    if (!Set("SDL_VIDEODRIVER")) {
      std::string drivers = Set("DISPLAY") ? "x11" : "";
      if (WaylandNamed()) drivers += drivers.empty() ? "wayland" : ",wayland";
      SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return NoDesktop();
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || (std::strcmp(driver, "x11") != 0 && std::strcmp(driver, "wayland") != 0)) return NoDesktop();
    int scale = fixedScale_.value_or(0);
    if (!fixedScale_) {
      SDL_Rect usable{};
      scale = SDL_GetDisplayUsableBounds(0, &usable) == 0 ? FittingScale(usable.w, usable.h) : 1;
    }
    window_ = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kScreenWidth * scale,
                               kScreenHeight * scale, SDL_WINDOW_RESIZABLE);
    if (!window_) {
      std::string error = std::string("cannot open the window: ") + SDL_GetError();
      Close();
      return error;
    }
    if (fixedScale_) SDL_SetWindowMinimumSize(window_, kScreenWidth * scale, kScreenHeight * scale);
    else SDL_SetWindowMinimumSize(window_, kScreenWidth, kScreenHeight);
    // The mouse is nothing to the program: its events are dropped at once
    // and do not end a wait.
    for (Uint32 type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, SDL_MOUSEWHEEL})
      SDL_EventState(type, SDL_IGNORE);
    SDL_StartTextInput();
    return {};
  }

  bool WaitForInput() override {
    Present();
    EndIfClosed();
    if (TypeScriptKey(feeder_, *this)) return true;
    if (queue_.TypeNext()) return true;
    // Sleeps in the desktop's connection until an event comes, or a hand-
    // over has passed, or a picture held back is due; then takes what
    // else has come with it, without asking the desktop again.
    int wait = pc98::kHandOverMs;
    if (shown_.HeldBack()) wait = std::clamp(static_cast<int>(shown_.MsUntilDue(Clock::now())), 0, wait);
    SDL_Event event;
    bool events = SDL_WaitEventTimeout(&event, wait) == 1;
    if (events) {
      Handle(event);
      while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) Handle(event);
    }
    // The machine has not run since the wait began: only the window's
    // events or a picture held back make a new one.
    if (events || shown_.HeldBack()) Show();
    EndIfClosed();
    queue_.TypeNext();
    return true;  // keys can always come from a window
  }

  // During long work: the window keeps answering (a close, a resize, keys
  // typed ahead) and shows what changed.
  void Present() override {
    SDL_Event event;
    while (window_ && SDL_PollEvent(&event)) Handle(event);
    Show();
  }

  // The window goes; SDL's video stays up to the end of the process, which
  // follows at once: quitting it would unload the desktop's libraries with
  // what they keep to the end, which the sanitizer build then takes for
  // leaks it cannot name.
  void Close() override {
    if (!window_) return;
    SDL_StopTextInput();
    SDL_DestroyWindow(window_);
    window_ = nullptr;
  }

 private:
  // Draws what changed, unless the last picture is younger than 16 ms.
  void Show() {
    ClearNotice();
    if (!window_) return;
    if (!shown_.PictureDue(Clock::now(), redraw_)) return;
    Draw();
  }

  void Draw() {
    shown_.PictureSent(Clock::now());
    // A picture that could not be drawn is drawn again at the next look.
    redraw_ = true;
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return;
    int scale = fixedScale_.value_or(FittingScale(surface->w, surface->h));
    place_ = PlacePicture(surface->w, surface->h, scale);
    if (!DrawPicture(Composite(), place_, surface)) return;
    redraw_ = false;
    SDL_UpdateWindowSurface(window_);
    PlaceInputMethod();
  }

  // The input method's window goes beside the text cursor, where the
  // characters it composes will land.
  void PlaceInputMethod() {
    const pc98::DisplayState& d = pc98::Display();
    int cell = d.cursorOffset / 2;
    int scale = place_.width / kScreenWidth;
    SDL_Rect at{place_.x + (cell % 80) * kCellWidth * scale, place_.y + (cell / 80) * kCellHeight * scale,
                kCellWidth * scale, kCellHeight * scale};
    if (at.x != inputAt_.x || at.y != inputAt_.y || at.w != inputAt_.w) {
      inputAt_ = at;
      SDL_SetTextInputRect(&inputAt_);
    }
  }

  void Handle(const SDL_Event& event) {
    bool afterKeypad = keypadPressed_;
    keypadPressed_ = false;
    switch (event.type) {
      case SDL_QUIT:
        closeAsked_ = true;
        break;
      case SDL_WINDOWEVENT:
        switch (event.window.event) {
          case SDL_WINDOWEVENT_CLOSE: closeAsked_ = true; break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_RESTORED: redraw_ = true; break;
          default: break;
        }
        break;
      case SDL_KEYDOWN:
        if (std::optional<TypedKey> key = KeyPressKey(event.key.keysym.sym, event.key.keysym.mod)) {
          queue_.Add(std::move(*key));
          keypadPressed_ = IsKeypadKey(event.key.keysym.sym);
        }
        break;
      case SDL_TEXTINPUT: {
        // A keypad key's own text (its digit) follows its press at once.
        if (afterKeypad && event.text.text[0] && !event.text.text[1]) break;
        for (TypedKey& key : TextKeys(event.text.text)) {
          if (key.bell) Notice(event.text.text);
          else queue_.Add(std::move(key));
        }
        break;
      }
      default:
        break;
    }
  }

  // The window has no bell: a character the PC-9801 cannot show is told of
  // in the title for a moment (the rest of the text is typed).
  void Notice(std::string_view text) {
    std::string title = kTitle;
    title += ": cannot type ";
    if (Utf8CharLength(text) < text.size()) title += "a character of ";
    title += '"';
    title.append(text);
    title += "\": no Shift-JIS form";
    SDL_SetWindowTitle(window_, title.c_str());
    noticeUntil_ = Clock::now() + kNoticeTime;
  }

  void ClearNotice() {
    if (!noticeUntil_ || Clock::now() < *noticeUntil_) return;
    noticeUntil_.reset();
    if (window_) SDL_SetWindowTitle(window_, kTitle);
  }

  // The close button ends kxcv when the program waits for a key, but not
  // while it has files in hand: a conversion finishes first (its message
  // boxes are still answered in the window).
  void EndIfClosed() {
    if (!closeAsked_ || msdos::AnyTextStreamOpen()) return;
    Close();
    ReportFileFailures();
    std::exit(kExitProgramEnded);
  }

  ScriptFeeder feeder_;
  std::optional<int> fixedScale_;
  SDL_Window* window_ = nullptr;
  KeyQueue queue_;
  ShownState shown_;
  bool redraw_ = true;       // the window needs its picture whatever the machine shows
  PicturePlace place_;
  SDL_Rect inputAt_{-1, -1, 0, 0};
  bool keypadPressed_ = false;
  bool closeAsked_ = false;
  std::optional<Clock::time_point> noticeUntil_;
};

}  // namespace

std::unique_ptr<Frontend> MakeWindowFrontend(KeyScript script, SnapshotWriter snapshots, std::optional<int> scale,
                                             std::string& error) {
  auto frontend = std::make_unique<WindowFrontend>(std::move(script), std::move(snapshots), scale);
  error = frontend->Open();
  if (!error.empty()) return nullptr;
  return frontend;
}

}  // namespace host

// The sanitizer build: libdbus, which SDL opens for the input method, keeps
// its global state to the end of the process, as it is meant to.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
