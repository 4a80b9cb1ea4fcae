#include "app/message_box.h"

#include <string>

#include "app/app_state.h"
#include "msdos/standard_devices.h"

namespace {

// A batch run has no screen: the box becomes a line on the error output.
void WriteBatchLine(const char* title, const char* text) {
  msdos::WriteStandard(2, std::string(title) + ": " + text + "\r\n");
}

}  // namespace

int16_t MessageBox(int left, int top, int width, const char* title, const char* text, int style) {
  (void)left;
  (void)top;
  (void)width;
  if (style >= kTitleTextStyle) style -= kTitleTextStyle;
  bool yesNo = (style & kYesNoStyle) != 0;
  if (App.BatchRun) WriteBatchLine(title, text);
  // A question is answered yes and any other box as if RETURN closed it:
  // the batch form's answers, and the screen's until the drawn box exists.
  return yesNo ? 1 : static_cast<int16_t>(kReturnKey);
}
