#include "host/launcher.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/batch_run.h"
#include "app/startup_state.h"
#include "host/dump_startup.h"
#include "host/machine_setup.h"
#include "host/options.h"

namespace host {
namespace {

constexpr int kExitHostError = 2;
constexpr int kExitProgram = 255;

void Complain(const std::string& message) { std::fprintf(stderr, "kxcv: %s\n", message.c_str()); }

}  // namespace

int RunLauncher(int argc, char** argv, char** environment) {
  ParseResult parsed = ParseOptions(argc, argv);
  if (!parsed.error.empty()) {
    Complain(parsed.error);
    return kExitHostError;
  }
  const Options& options = parsed.options;
  if (options.help) {
    std::fputs(HelpText().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::puts("kxcv " KXCV_VERSION);
    return 0;
  }
  std::string error = BootMachine(options, argc > 0 ? argv[0] : nullptr, environment);
  if (!error.empty()) {
    Complain(error);
    return kExitHostError;
  }
  std::vector<std::string> args = ProgramArguments(options);
  if (options.batch) return RunBatch(args);
  ReadStartUpState(args);
  FinishStartUpState(args);
  std::fputs(DumpStartupState().c_str(), stdout);
  if (options.dumpStartup) return 0;
  Complain("the screen is not built yet; the start-up state is printed above");
  return kExitProgram;
}

}  // namespace host
