#include "host/web/web_frontend.h"

#include <emscripten.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "host/picture/compositor.h"
#include "host/keys/script_feeder.h"
#include "host/picture/shown_state.h"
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

  // Hands the image to the page when it differs from the last one; true then.
  bool Show() {
    // A look at what the image is made of costs far less than a composite,
    // which an idle wait would otherwise make fifty times a second.
    if (shown_.Unchanged()) return false;
    shown_.Keep();
    Image image = Composite();
    bool changed = false;
    uint8_t* out = rgba_.data();
    for (const Rgb& p : image.pixels) {
      // Alpha is 0 until the first image has been handed over.
      if (out[0] != p.r || out[1] != p.g || out[2] != p.b || out[3] != 255) changed = true;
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
  ShownState shown_;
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
