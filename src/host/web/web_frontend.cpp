#include "host/web/web_frontend.h"

#include <emscripten.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <vector>

#include "host/compositor.h"
#include "host/script_feeder.h"
#include "pc98/display.h"
#include "pc98/keyboard_bios.h"
#include "pc98/memory.h"

// The page's callbacks, given to createKxcv; each may be missing.
EM_JS(void, kxcv_page_frame, (const uint8_t* rgba, int size), {
  if (Module['onFrame']) Module['onFrame'](new Uint8ClampedArray(HEAPU8.buffer, rgba, size));
});
EM_JS(void, kxcv_page_wait, (), {
  if (Module['onWait']) Module['onWait']();
});

namespace host {
namespace {

using Clock = std::chrono::steady_clock;

// What the compositor's image is made of: the display state and text VRAM
// (codes at A000h, attributes at A200h).
constexpr size_t kTextVramBytes = 0x2000 + pc98::kTextColumns * pc98::kTextRows * 2;
static_assert(std::is_trivially_copyable_v<pc98::DisplayState>);

// A key wait sleeps in steps this short, so that a typed key is read soon.
constexpr int kWaitStepMs = 4;
// During long work the browser gets a turn this often, to paint the frame
// handed to it just before and take the page's keys. A frame it gets no
// turn to paint is not made: making one costs a few milliseconds.
constexpr int kWorkYieldMs = 50;

class WebFrontend : public Frontend {
 public:
  WebFrontend(KeyScript script, SnapshotWriter snapshots)
      : feeder_(std::move(script), std::move(snapshots)), rgba_(kScreenWidth * kScreenHeight * 4) {}

  bool WaitForInput() override {
    Show();
    if (!waiting_) {
      waiting_ = true;
      kxcv_page_wait();
    }
    Clock::time_point end = Clock::now() + std::chrono::milliseconds(pc98::kHandOverMs);
    for (;;) {
      if (TypeNext()) {
        waiting_ = false;
        return true;
      }
      if (Clock::now() >= end) return true;
      emscripten_sleep(kWaitStepMs);
      lastYield_ = Clock::now();
    }
  }

  void Present() override {
    if (Clock::now() - lastYield_ < std::chrono::milliseconds(kWorkYieldMs)) return;
    if (Show()) waiting_ = false;
    emscripten_sleep(0);
    lastYield_ = Clock::now();
  }

 private:
  // The script's keys first, then the page's.
  bool TypeNext() {
    if (TypeScriptKey(feeder_, *this)) return true;
    return PageKeys().TypeNext();
  }

  // Whether what the image is made of differs from the last look: a
  // comparison of some 270 KB costs far less than a composite, which an
  // idle wait would otherwise make fifty times a second.
  bool SourcesChanged() {
    const auto* state = reinterpret_cast<const uint8_t*>(&pc98::Display());
    const uint8_t* text = pc98::Far(pc98::kTextCodeSegment, 0);
    bool changed = std::memcmp(state, state_.data(), state_.size()) != 0 ||
                   std::memcmp(text, text_.data(), text_.size()) != 0;
    if (changed) {
      std::memcpy(state_.data(), state, state_.size());
      std::memcpy(text_.data(), text, text_.size());
    }
    return changed;
  }

  // Hands the image to the page when it differs from the last one; true then.
  bool Show() {
    if (!SourcesChanged() && !first_) return false;
    Image image = Composite();
    bool changed = first_;
    first_ = false;
    uint8_t* out = rgba_.data();
    for (const Rgb& p : image.pixels) {
      if (out[0] != p.r || out[1] != p.g || out[2] != p.b) changed = true;
      out[0] = p.r;
      out[1] = p.g;
      out[2] = p.b;
      out[3] = 255;
      out += 4;
    }
    if (changed) kxcv_page_frame(rgba_.data(), static_cast<int>(rgba_.size()));
    return changed;
  }

  ScriptFeeder feeder_;
  std::vector<uint8_t> rgba_;
  std::vector<uint8_t> state_ = std::vector<uint8_t>(sizeof(pc98::DisplayState));
  std::vector<uint8_t> text_ = std::vector<uint8_t>(kTextVramBytes);
  bool first_ = true;
  bool waiting_ = false;  // onWait told for this wait
  Clock::time_point lastYield_ = Clock::now();
};

}  // namespace

LiveKeys& PageKeys() {
  static LiveKeys keys;
  return keys;
}

std::unique_ptr<Frontend> MakeWebFrontend(KeyScript script, SnapshotWriter snapshots, Pixels, std::string&) {
  return std::make_unique<WebFrontend>(std::move(script), std::move(snapshots));
}

}  // namespace host
