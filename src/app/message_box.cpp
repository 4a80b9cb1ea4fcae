#include "app/message_box.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "app/app_state.h"
#include "app/panels.h"
#include "app/record_preview.h"
#include "app/show_text.h"
#include "input/keyboard.h"
#include "msdos/standard_devices.h"
#include "screen/text_screen.h"
#include "system/sounds.h"

namespace {

constexpr const char* kYesNoPrompt = "Yes or No?";
constexpr const char* kAnyKeyPrompt = "Hit any key.";

// A batch run has no screen: the box becomes a line on the error output.
void WriteBatchLine(const char* title, const char* text) {
  msdos::WriteStandard(2, std::string(title) + ": " + text + "\r\n");
}

// The answer of a key in a yes/no box: 1 yes, 0 no, -1 none. The N key's
// kana character answers nothing: only the keys named here answer.
int Answer(KeyCode key) {
  switch (key) {
    case 0x1559:  // Y
    case 0x1579:  // y
    case kKeyKanaY:
    case kKeyReturn:
      return 1;
    case kKeyEsc:
    case 0x2E4E:  // N
    case 0x2E6E:  // n
    case kKeySpace:
      return 0;
    default:
      return -1;
  }
}

int Length(std::string_view text) { return static_cast<int>(text.substr(0, text.find('\0')).size()); }

}  // namespace

int16_t MessageBox(int left, int top, int width, const char* title, const char* text, int style) {
  bool showTitleText = style >= kTitleTextStyle;
  if (showTitleText) style -= kTitleTextStyle;
  bool yesNo = (style & kYesNoStyle) != 0;
  FlushRecordPreview();  // the screen under the box as the run left it
  if (App.BatchRun) {
    WriteBatchLine(title, text);
    // A question is answered yes and any other box as if RETURN closed it.
    return yesNo ? 1 : static_cast<int16_t>(kReturnKey);
  }

  ColorCode textColour = (style & kErrorBit) ? App.ErrorMes : App.GuideMes;
  if (style & kWarningBit) textColour = App.WarningMes;

  std::string_view titleText = Text(App.TitleText);
  int titleLength = Length(title);
  int textLength = Length(text);
  int heading = titleLength + (showTitleText ? static_cast<int>(titleText.size()) + 1 : 0);
  int w = width >= kMinBoxWidth ? width : std::max(textLength, kMinBoxWidth);
  if (w < heading) w = heading;
  if (w > kMaxBoxWidth) w = kMaxBoxWidth;
  int lines = textLength == 0 ? 0 : std::min((textLength - 1) / w + 1, kMaxBoxLines);

  int l = left, t = top;
  bool fits = left >= 2 && top >= 2 && l + w + 3 <= 79 && t + lines + 5 <= 24;
  if (!fits) {
    l = kBoxCentre - w / 2;
    t = kBoxTop;
  }
  auto cell = [](int v) { return static_cast<int16_t>(v); };

  // Drawn and answered even when the panel is refused; closing then puts
  // back only what was saved.
  OpenPanel(cell(l), cell(t), cell(l + w + 3), cell(t + lines + 5), 1);
  ShowText(cell(l + 2), cell(t + 1), App.WinTitle, kEffectPlain, title);
  if (showTitleText)
    ShowText(cell(l + 3 + titleLength), cell(t + 1), App.InfoDataColor, kEffectPlain, titleText);
  // Cut every w bytes, words and two-byte characters notwithstanding.
  for (int i = 0; i < lines; ++i) {
    char piece[kMaxBoxWidth + 1];
    CopySubstring(piece, sizeof piece, text, cell(i * w), cell(w));
    ShowText(cell(l + 2), cell(t + 3 + i), textColour, kEffectPlain, piece);
  }
  ShowText(cell(l + 4), cell(t + lines + 4), App.WinTitle, kEffectPlain,
           yesNo ? kYesNoPrompt : kAnyKeyPrompt);
  int16_t result = WaitAnswer(yesNo ? 1 : 0);
  ClosePanel();
  return result;
}

int16_t WaitAnswer(int mode) {
  for (;;) {
    KeyCode key;
    while ((key = PollKey()) == 0) {
    }
    PlaySound(kKeyClick);
    if ((mode & 1) == 0) return static_cast<int16_t>(key);
    int answer = Answer(key);
    if (answer >= 0) return static_cast<int16_t>(answer);
  }
}
