#include "app/change_drive_box.h"

#include <algorithm>
#include <cstring>

#include "app/panels.h"
#include "app/show_text.h"
#include "input/drive_monitor.h"
#include "input/line_editor.h"
#include "screen/text_screen.h"

namespace {

constexpr ColorCode kTitleColour = 6;  // yellow
constexpr uint16_t kBoxWidth = 50;
constexpr uint16_t kRightmostFrame = 78;
constexpr size_t kDriveChars = 2;  // "B:"

}  // namespace

int16_t ChangeDriveBox(uint16_t col, uint16_t row, char* buffer) {
  auto right = static_cast<int16_t>(std::min<int>(col + kBoxWidth, kRightmostFrame));
  if (OpenPanel(static_cast<int16_t>(col - 2), static_cast<int16_t>(row), right,
                static_cast<int16_t>(row + 5), 1) != 0)
    return -1;
  ShowText(static_cast<int16_t>(col + 8), static_cast<int16_t>(row + 1), kTitleColour, kEffectPlain,
           "Change Drive");

  // The drive line's width is the length of the text it starts from, but
  // at least the letter and ":" of a drive: the drive line never writes
  // past its width, and a name shorter than that (an empty one, say) must
  // still come back with a whole drive. The buffer has room for either.
  auto width = static_cast<uint16_t>(
      std::max<size_t>(strnlen(buffer, kDriveBufferSize - 1), kDriveChars));
  StartDriveMonitor();
  int16_t r = EditDriveLine(col, static_cast<uint16_t>(row + 3), buffer, width, 0, 0, 1);
  StopDriveMonitor();
  ClosePanel();
  return r == kEditAccepted ? 0 : 1;
}
