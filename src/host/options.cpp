#include "host/options.h"

#include <charconv>
#include <string_view>

#include "msdos/memory_blocks.h"

namespace host {
namespace {

bool TakeValue(std::string_view arg, std::string_view name, std::string& value) {
  if (arg.substr(0, name.size()) != name) return false;
  value = std::string(arg.substr(name.size()));
  return true;
}

std::string ParseOne(std::string_view arg, Options& o) {
  std::string value;
  if (arg == "--help") {
    o.help = true;
  } else if (arg == "--version") {
    o.version = true;
  } else if (arg == "--batch") {
    o.batch = true;
  } else if (arg == "--dump-startup") {
    o.dumpStartup = true;
  } else if (TakeValue(arg, "--display=", value)) {
    if (value == "terminal") o.display = Display::Terminal;
    else if (value == "headless") o.display = Display::Headless;
    else if (value == "window") o.display = Display::Window;
    else return "unknown display '" + value + "' (terminal, headless or window)";
  } else if (TakeValue(arg, "--keys=", value)) {
    o.keys.push_back({false, value});
  } else if (TakeValue(arg, "--keys-file=", value)) {
    o.keys.push_back({true, value});
  } else if (TakeValue(arg, "--drive=", value)) {
    o.driveSpecs.push_back(value);
  } else if (TakeValue(arg, "--sound=", value)) {
    if (value == "auto") o.sound = Sound::Auto;
    else if (value == "bell") o.sound = Sound::Bell;
    else if (value == "off") o.sound = Sound::Off;
    else if (value == "audio") return "--sound=audio is not available yet (use --sound=bell or off)";
    else return "unknown sound '" + value + "' (auto, audio, bell or off)";
  } else if (TakeValue(arg, "--sound-log=", value)) {
    if (value.empty()) return "--sound-log needs a file name";
    o.soundLog = value;
  } else if (TakeValue(arg, "--pixels=", value)) {
    if (value == "auto") o.pixels = Pixels::Auto;
    else if (value == "symbols") o.pixels = Pixels::Symbols;
    else if (value == "sixel") o.pixels = Pixels::Sixel;
    else if (value == "kitty") o.pixels = Pixels::Kitty;
    else if (value == "iterm2") o.pixels = Pixels::Iterm2;
    else return "unknown pixels '" + value + "' (auto, symbols, sixel, kitty or iterm2)";
  } else if (TakeValue(arg, "--memory=", value)) {
    unsigned kib = 0;
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), kib);
    if (value.empty() || ec != std::errc() || end != value.data() + value.size() ||
        kib > msdos::kMaxFreeKib)
      return "--memory takes a whole number of KiB from 0 to " + std::to_string(msdos::kMaxFreeKib);
    o.memoryKib = kib;
  } else {
    return "unknown option '" + std::string(arg) + "' (see kxcv --help)";
  }
  return {};
}

}  // namespace

ParseResult ParseOptions(int argc, char** argv) {
  ParseResult r;
  bool hostOptions = true;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (hostOptions && arg == "--") {
      hostOptions = false;
    } else if (hostOptions && arg.substr(0, 2) == "--") {
      r.error = ParseOne(arg, r.options);
      if (!r.error.empty()) return r;
    } else {
      r.options.programArgs.emplace_back(arg);
    }
  }
  return r;
}

std::string HelpText() {
  return R"(Usage: kxcv [HOST OPTIONS] [PROGRAM ARGUMENTS]

Converts between address data files (KXmadd.DAT) and CSV text (KXmadd.K3).

Program arguments:
  /M0            CSV to address data        /M1  address data to CSV (default)
  /Fname         input file name            /Tname  output file name
  /G             frames of box-drawing characters instead of graphics
  /D             the program's own settings file is searched first
  /@             keep the screen: draw on graphic page 1, leave it as it is

Host options:
  --help, --version
  --display=terminal|headless|window   where the screen goes (terminal)
  --keys=SCRIPT, --keys-file=FILE      keys typed before live input
  --batch                              convert without the screen
  --dump-startup                       print the start-up state and exit
  --drive=L=DIR[,floppy|,cdrom]        map drive L: to directory DIR
  --memory=KIB                         free conventional memory (512)
  --sound=auto|audio|bell|off          the buzzer: audio where a device opens,
                                       the terminal's bell, or nothing (auto;
                                       audio is not available yet: auto is off)
  --sound-log=FILE                     write each sound to FILE as a line
                                       START_MS LENGTH_MS
  --pixels=auto|symbols|sixel|kitty|iterm2
                                       the terminal's picture: block symbols,
                                       or the exact image through a graphics
                                       protocol (auto: what the terminal offers)
  --                                   end of host options

Drive A: is the directory kxcv is started in unless mapped otherwise; the
variable KXCV_DRIVES holds further drive specs separated by ';'.
)";
}

}  // namespace host
