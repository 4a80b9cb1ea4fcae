#include "host/web/page_buzzer.h"

#include <emscripten.h>

EM_JS(void, kxcv_page_buzzer, (int on), {
  if (Module['onBuzzer']) Module['onBuzzer'](!!on);
});

namespace host {
namespace {

// The machine switches the buzzer in real time (its delays sleep), so the
// page is told at once and needs no time stamp.
class PageBuzzer : public BuzzerSound {
 public:
  void Buzzer(bool on, std::chrono::steady_clock::time_point) override { kxcv_page_buzzer(on); }
};

}  // namespace

std::unique_ptr<BuzzerSound> OpenPageBuzzer(AudioOpening, std::string&) { return std::make_unique<PageBuzzer>(); }

}  // namespace host
