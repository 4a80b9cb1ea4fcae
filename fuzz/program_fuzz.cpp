// The whole program: the input becomes keys typed into the program on a
// machine booted afresh, with its drives in a directory of good and damaged
// files (support/program_drives.h). Every run ends, with the program's exit
// code 255 or because the keys ran out (the binary's exit 3); afterwards
// every file is its old content or a complete conversion, no temporary
// file is left after a normal end, and nothing beside the drives changed.
//
// The program runs in this process, not as a child: the fuzzer's coverage
// guidance sees only its own process, and a binary started per input
// would be fuzzed blind and ten times slower (start-up and the font each
// time). The host's ways out
// of the process (keys ran out, a break key getting through) throw back
// here instead. A hang is libFuzzer's -timeout.
#include <sanitizer/common_interface_defs.h>

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/app_state.h"
#include "app/program_entry.h"
#include "host/keys/key_script.h"
#include "host/machine_setup.h"
#include "host/options.h"
#include "host/keys/script_feeder.h"
#include "input/drive_monitor.h"
#include "msdos/files.h"
#include "msdos/interrupt_vectors.h"
#include "pc98/busy.h"
#include "pc98/font.h"
#include "pc98/keyboard_bios.h"
#include "pc98/system_port.h"
#include "screen/popup_saves.h"
#include "system/break_hooks.h"
#include "support/program_drives.h"
#include "support/program_keys.h"
#include "support/temp_dir.h"

namespace pc98 {
// Sounds take no time here: how long the buzzer sounds changes nothing the
// program does, and a beep would cost 40 ms of every run that shows an error.
void DelayLoop(uint32_t) {}
}  // namespace pc98

namespace {

struct KeysRanOut {};
struct BreakGotThrough {};

const TempDir& Root() {
  static const TempDir root;
  return root;
}

// Reported as the sanitizers report, so that the line reaches the fuzzer's
// log also while the program's error output is closed off.
[[noreturn]] void Fail(const std::string& what, const ProgramKeys& keys) {
  std::string line = "program_fuzz: " + what + "; keys:";
  for (const std::string& script : keys.scripts) line += " [" + script + "]";
  __sanitizer_report_error_summary(line.c_str());
  std::abort();
}

// Types the scripts one after the other, changing the floppy disk between
// them: a hand-over without a key, which takes as long as the host waits
// in vain, so that the drives are looked at again.
class Typist {
 public:
  explicit Typist(const ProgramKeys& keys) {
    for (const std::string& text : keys.scripts) {
      host::KeyScript script;
      if (!host::ParseKeyScript(text, script).empty()) Fail("a bad key script", keys);
      feeders_.emplace_back(std::move(script), nullptr);
    }
  }
  bool Next() {
    while (at_ < feeders_.size()) {
      if (feeders_[at_].Feed() == host::ScriptFeeder::Result::Typed) return true;
      if (++at_ == feeders_.size()) break;
      ToggleFloppyDisk(Root().path());
      std::this_thread::sleep_for(std::chrono::milliseconds(pc98::kHandOverMs));
      return true;
    }
    return false;
  }

 private:
  std::vector<host::ScriptFeeder> feeders_;
  size_t at_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  unsetenv("KXCV_DRIVES");
  // The drives in memory where there is room: every run writes them afresh
  // and the program syncs each file it commits, a third of a run on disk.
  if (!std::getenv("TMPDIR") && access("/dev/shm", W_OK) == 0) setenv("TMPDIR", "/dev/shm", 1);
  std::string error;
  pc98::LoadFont(error);  // without it the glyphs are blank; the program runs the same
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ProgramKeys keys = DecodeProgramKeys(std::string_view(reinterpret_cast<const char*>(data), size));
  MakeProgramDrives(Root().path());
  TreeFiles before = ReadTree(Root().path());

  host::Options options;
  options.display = host::Display::Headless;
  options.driveSpecs = ProgramDriveSpecs(Root().path());
  options.memoryKib = keys.setup.memoryKib;
  options.programArgs = keys.setup.programArgs;
  std::vector<std::string> environment = keys.setup.environment;
  std::vector<char*> envp;
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string error = host::BootMachine(options, "kxcv", envp.data());
  if (!error.empty()) Fail("the machine did not boot: " + error, keys);
  ResetPopupSaves();
  ResetDriveMonitor();
  SetDefaults();

  Typist typist(keys);
  pc98::SetBusyHook(nullptr);
  pc98::SetBuzzerHook(nullptr);
  pc98::SetKeyWaitHook([&typist] { return typist.Next(); });
  pc98::SetNoMoreKeysHook([] { throw KeysRanOut{}; });
  msdos::SetProgramEndHook([] { throw BreakGotThrough{}; });
  std::vector<std::string> args;
  if (std::string refused = host::ProgramArguments(options, args); !refused.empty()) Fail(refused, keys);
  int code = -1;
  bool cutOff = false;
  try {
    code = RunProgram(Arguments(args));
  } catch (const KeysRanOut&) {
    // The process would end here; what it would not hand back, the next
    // run must not find.
    RemoveBreakHooks();
    cutOff = true;
  } catch (const BreakGotThrough&) {
    Fail("a break key ended the program", keys);
  }
  pc98::SetKeyWaitHook(nullptr);
  pc98::SetNoMoreKeysHook(nullptr);
  pc98::SetPollWatch(nullptr);
  msdos::SetProgramEndHook(nullptr);
  msdos::ResetFiles();  // what a cut-off run left open
  if (!cutOff && code != 255) Fail("the program ended with " + std::to_string(code), keys);

  InsertFloppyDisk(Root().path());
  std::string wrong = CheckProgramDrives(before, ReadTree(Root().path()), cutOff);
  if (!wrong.empty()) Fail(wrong, keys);
  return 0;
}
