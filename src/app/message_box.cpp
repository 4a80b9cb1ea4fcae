#include "app/message_box.h"

#include <string>

#include "app/app_state.h"
#include "msdos/standard_devices.h"

namespace {

// A batch run has no screen: the box becomes a line on the error output,
// a question is answered yes and any other box as if RETURN closed it.
int16_t BatchMessageBox(const char* title, const char* text, bool yesNo) {
  std::string line = std::string(title) + ": " + text + "\r\n";
  msdos::WriteStandard(2, line);
  return yesNo ? 1 : static_cast<int16_t>(kReturnKey);
}

}  // namespace

int16_t MessageBox(int left, int top, int width, const char* title, const char* text, int style) {
  (void)left;
  (void)top;
  (void)width;
  if (style >= kTitleTextStyle) style -= kTitleTextStyle;
  bool yesNo = (style & kYesNoStyle) != 0;
  if (App.BatchRun) return BatchMessageBox(title, text, yesNo);
  // The drawn box comes with the screen; until then it answers as the
  // batch form does, without drawing.
  return yesNo ? 1 : static_cast<int16_t>(kReturnKey);
}
