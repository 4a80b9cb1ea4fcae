#include "host/machine_setup.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "host/drive_specs.h"
#include "host/program_environment.h"
#include "msdos/console.h"
#include "msdos/drive_tables.h"
#include "msdos/environment.h"
#include "msdos/files.h"
#include "msdos/interrupt_vectors.h"
#include "msdos/memory_blocks.h"
#include "pc98/charset.h"
#include "pc98/display.h"
#include "pc98/floppy_controllers.h"
#include "pc98/interrupts.h"
#include "pc98/keyboard_bios.h"
#include "pc98/memory.h"
#include "pc98/system_port.h"

namespace host {
namespace {

std::string ProgramPath(const char* argv0) {
  std::string base = argv0 ? argv0 : "";
  size_t slash = base.rfind('/');
  if (slash != std::string::npos) base.erase(0, slash + 1);
  if (base.empty()) base = "kxcv";
  std::string name = ToSjisOrBytes(base);
  for (char& c : name)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return "A:\\" + name + ".EXE";
}

std::string CurrentDirectory() {
  char buffer[PATH_MAX];
  if (getcwd(buffer, sizeof buffer)) return buffer;
  const char* pwd = std::getenv("PWD");
  return pwd ? pwd : "/";
}

}  // namespace

std::string ToSjisOrBytes(const std::string& utf8) {
  std::optional<std::string> sjis = pc98::Utf8ToSjis(utf8);
  return sjis ? *sjis : utf8;
}

std::string BootMachine(const Options& options, const char* argv0, char** environment) {
  pc98::ResetMemory();
  pc98::ResetInterrupts();
  pc98::ResetSystemPort();
  pc98::ResetDisplay();
  msdos::ResetConsole();
  pc98::ResetKeyboard();
  msdos::ResetDosVectors();
  msdos::ResetMemoryBlocks(options.memoryKib.value_or(msdos::kDefaultFreeKib));
  msdos::ResetFiles();
  const char* drives = std::getenv("KXCV_DRIVES");
  std::string error = MapDrives(CurrentDirectory(), drives ? drives : "", options.driveSpecs);
  if (!error.empty()) return error;
  pc98::ResetFloppyControllers();
  msdos::SetUpDriveTables();
  std::string path = ProgramPath(argv0);
  ProgramEnvironment chosen = ChooseProgramEnvironment(environment, msdos::EnvironmentRoom(path));
  if (!chosen.error.empty()) return chosen.error;
  msdos::BuildEnvironment(chosen.strings, path);
  return {};
}

std::string ProgramArguments(const Options& options, std::vector<std::string>& args) {
  args.clear();
  for (const std::string& a : options.programArgs) {
    std::optional<std::string> sjis = pc98::Utf8ToSjis(a);
    if (!sjis)
      return "the argument " + a +
             " has a character with no Shift-JIS form (or bytes that are not UTF-8), so the program cannot be given it";
    args.push_back(std::move(*sjis));
  }
  return {};
}

}  // namespace host
