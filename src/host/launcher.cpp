#include "host/launcher.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/batch_run.h"
#include "app/program_entry.h"
#include "app/startup_state.h"
#include "host/dump_startup.h"
#include "host/file_failures.h"
#include "host/font_preload.h"
#include "host/frontend.h"
#include "host/images/image_listing.h"
#include "host/keys/key_sources.h"
#include "host/machine_setup.h"
#include "host/options.h"
#include "host/sound/sound_log.h"
#include "msdos/failure_record.h"
#include "pc98/font.h"

namespace host {
namespace {

constexpr int kExitHostError = 2;
constexpr int kExitNoDisplay = 4;

void Complain(const std::string& message) { std::fprintf(stderr, "kxcv: %s\n", message.c_str()); }

// The audio device for --sound=audio and auto. Asked for, it opens before
// the display takes the terminal, so that the one line saying why there is
// none is read in the terminal and not drawn over; auto says nothing, and
// opens it at the first sound.
std::unique_ptr<BuzzerSound> OpenAudio(const Options& options, const HostParts& parts) {
  if (options.sound != Sound::Audio && options.sound != Sound::Auto) return nullptr;
  std::string error = "the audio is not built in";
  std::unique_ptr<BuzzerSound> audio;
  AudioOpening when = options.sound == Sound::Audio ? AudioOpening::Now : AudioOpening::AtFirstSound;
  if (parts.audio) audio = parts.audio(when, error);
  if (!audio && options.sound == Sound::Audio) Complain("no audio device (" + error + "): the buzzer is silent");
  return audio;
}

int RunOnDisplay(const Options& options, const HostParts& parts, KeyScript script,
                 std::vector<std::string> args, SoundLog& soundLog) {
  std::string error;
  if (!pc98::LoadFont(error)) {
    Complain(error);
    return kExitNoDisplay;
  }
  FontPreload preload;
  std::unique_ptr<BuzzerSound> audio = OpenAudio(options, parts);
  std::unique_ptr<Frontend> frontend;
  if (options.display == Display::Headless) {
    frontend = MakeHeadlessFrontend(std::move(script), parts.snapshots);
  } else if (options.display == Display::Window) {
    if (parts.window) frontend = parts.window(std::move(script), parts.snapshots, options.scale, error);
    else error = "the window display is not built in (use --display=terminal or headless)";
  } else {
    if (parts.terminal) frontend = parts.terminal(std::move(script), parts.snapshots, options.pixels, error);
    else error = "the terminal display is not built in (use --display=headless)";
  }
  if (!frontend) {
    Complain(error);
    return kExitNoDisplay;
  }
  AttachFrontend(*frontend);
  AttachBuzzer(options.sound == Sound::Bell ? frontend.get() : nullptr, audio.get(), soundLog);
  int code = RunProgram(Arguments(args));
  DetachBuzzer();
  audio.reset();  // the last sound plays out
  DetachFrontend();
  frontend->Close();
  ReportFileFailures();
  return code;
}

}  // namespace

int RunLauncher(int argc, char** argv, char** environment, const HostParts& parts) {
  SoundLog::Clock::time_point started = SoundLog::Clock::now();
  ParseResult parsed = ParseOptions(argc, argv);
  if (!parsed.error.empty()) {
    Complain(parsed.error);
    return kExitHostError;
  }
  const Options& options = parsed.options;
  if (options.help || options.version) {
    // As GNU tools do: a text that could not be written is an error.
    std::string text = options.help ? HelpText() : VersionText();
    if (std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
      Complain(std::string("writing to standard output failed: ") + std::strerror(errno));
      return 1;
    }
    return 0;
  }
  if (!options.exportVcard.empty() || !options.importVcard.empty()) {
    if (!parts.contacts) {
      Complain("the contacts commands are not built in");
      return kExitHostError;
    }
    return parts.contacts(options, argc > 0 ? argv[0] : nullptr);
  }
  if (!options.postalCodes.empty()) {
    if (!parts.postal) {
      Complain("the postal code command is not built in");
      return kExitHostError;
    }
    return parts.postal(options, argc > 0 ? argv[0] : nullptr);
  }
  if (!options.dirImage.empty()) {
    std::string text;
    if (!ListImageDirectory(options.dirImage, text)) {
      Complain(text);
      return kExitHostError;
    }
    std::fputs(text.c_str(), stdout);
    return 0;
  }
  if (!options.importCsv.empty() || !options.exportCsv.empty()) {
    if (!parts.csv) {
      Complain("the CSV commands are not built in");
      return kExitHostError;
    }
    return parts.csv(options, argc > 0 ? argv[0] : nullptr);
  }
  KeyScript script;
  std::string error = LoadKeyScript(options.keys, script);
  if (!error.empty()) {
    Complain(error);
    return kExitHostError;
  }
  error = BootMachine(options, argc > 0 ? argv[0] : nullptr, environment);
  if (!error.empty()) {
    Complain(error);
    return kExitHostError;
  }
  std::vector<std::string> args;
  error = ProgramArguments(options, args);
  if (!error.empty()) {
    Complain(error);
    return kExitHostError;
  }
  SoundLog soundLog;
  if (!options.soundLog.empty() && !options.dumpStartup) {
    error = soundLog.Open(options.soundLog, started);
    if (!error.empty()) {
      Complain(error);
      return kExitHostError;
    }
  }
  if (options.batch) {
    // Without a screen there is no sound either: a script's run stays quiet.
    AttachBuzzer(nullptr, nullptr, soundLog);
    int code = RunBatch(args);
    DetachBuzzer();
    ReportFileFailures();
    return code;
  }
  if (options.dumpStartup) {
    ReadStartUpState(args);
    FinishStartUpState(args);
    std::fputs(DumpStartupState().c_str(), stdout);
    return 0;
  }
  return RunOnDisplay(options, parts, std::move(script), std::move(args), soundLog);
}

}  // namespace host
