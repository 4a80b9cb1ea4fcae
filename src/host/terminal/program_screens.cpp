#include "host/terminal/program_screens.h"

#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/main_menu.h"
#include "app/main_screen.h"
#include "app/message_box.h"
#include "app/message_texts.h"
#include "app/program_entry.h"
#include "app/startup_state.h"
#include "host/machine_setup.h"
#include "input/keyboard.h"
#include "pc98/keyboard_bios.h"

extern char** environ;

namespace host {
namespace {

constexpr int16_t kFileCommand = 4;
constexpr int kMaxWaits = 8;  // past these the program is not where it should be

// Runs `run` while a key wait hook types `keys` one at a time, calling
// `look` at the wait before key number `lookAt`.
bool TypeWhile(const std::vector<KeyCode>& keys, size_t lookAt, const std::function<void()>& look,
               const std::function<void()>& run) {
  size_t next = 0;
  int waits = 0;
  bool looked = false;
  pc98::SetKeyWaitHook([&] {
    if (pc98::KeyWaiting()) return true;
    if (++waits > kMaxWaits) return false;
    if (next == lookAt && !looked) {
      look();
      looked = true;
    }
    pc98::PushKey(next < keys.size() ? keys[next++] : kKeyEsc);
    return true;
  });
  run();
  pc98::SetKeyWaitHook(nullptr);
  return looked;
}

}  // namespace

const char* NameOf(ProgramScreen screen) {
  switch (screen) {
    case ProgramScreen::Main:
      return "main screen";
    case ProgramScreen::ChangeDrive:
      return "Change Drive box";
    case ProgramScreen::MessageBox:
      return "message box (Quit)";
  }
  return "";
}

namespace {
bool started = false;
int16_t firstCommand = 0;
}  // namespace

void StartProgram(bool textLook) {
  if (started) return;
  Options options;
  BootMachine(options, "kxcv", environ);
  std::vector<std::string> args;
  if (textLook) args.push_back("/G");
  StartUp(args);
  FinishStartUpState(args);
  firstCommand = App.CurrentCommand;
  started = true;
}

bool ShowProgramScreen(ProgramScreen screen, const std::function<void()>& look) {
  StartProgram(false);
  App.CurrentCommand = firstCommand;
  DrawMainScreen();
  switch (screen) {
    case ProgramScreen::Main:
      look();
      return true;
    case ProgramScreen::ChangeDrive:
      // RETURN on File opens the file-name dialog, TAB the box over it;
      // ESC leaves both.
      App.CurrentCommand = kFileCommand;
      return TypeWhile({kKeyTab, kKeyEsc, kKeyEsc}, 1, look, [] { MenuLoop(kKeyReturn); });
    case ProgramScreen::MessageBox:
      return TypeWhile({kKeyEsc}, 0, look, [] { MessageBox(0, 0, 0, kQuitTitle, kQuitText, kQuestionStyle); });
  }
  return false;
}

}  // namespace host
