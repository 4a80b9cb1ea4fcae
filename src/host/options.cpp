#include "host/options.h"

#include <charconv>
#include <initializer_list>
#include <string>
#include <utility>
#include <string_view>

#include "msdos/memory_blocks.h"

namespace host {
namespace {

bool TakeValue(std::string_view arg, std::string_view name, std::string& value) {
  if (arg.substr(0, name.size()) != name) return false;
  value = std::string(arg.substr(name.size()));
  return true;
}

// One of the named values into `into`; otherwise the error, which lists
// them ("unknown sound 'x' (auto, audio, bell or off)").
template <typename T>
std::string Choose(const char* what, const std::string& value,
                   std::initializer_list<std::pair<const char*, T>> choices, T& into) {
  std::string names;
  size_t i = 0;
  for (const auto& [name, choice] : choices) {
    if (value == name) {
      into = choice;
      return {};
    }
    names += (i == 0 ? "" : i + 1 == choices.size() ? " or " : ", ") + std::string(name);
    ++i;
  }
  return "unknown " + std::string(what) + " '" + value + "' (" + names + ")";
}

// A whole number from `least` to `most`, all of `value`.
template <typename T>
bool WholeNumber(const std::string& value, T least, T most, T& into) {
  T n{};
  auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
  if (value.empty() || ec != std::errc() || end != value.data() + value.size() || n < least || n > most)
    return false;
  into = n;
  return true;
}

// A file name, which may not be empty.
std::string FileName(const char* option, const std::string& value, std::string& into) {
  if (value.empty()) return std::string(option) + " needs a file name";
  into = value;
  return {};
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
    return Choose("display", value,
                  {{"terminal", Display::Terminal}, {"headless", Display::Headless}, {"window", Display::Window}},
                  o.display);
  } else if (TakeValue(arg, "--keys=", value)) {
    o.keys.push_back({false, value});
  } else if (TakeValue(arg, "--keys-file=", value)) {
    o.keys.push_back({true, value});
  } else if (TakeValue(arg, "--drive=", value)) {
    o.driveSpecs.push_back(value);
  } else if (TakeValue(arg, "--sound=", value)) {
    return Choose("sound", value,
                  {{"auto", Sound::Auto}, {"audio", Sound::Audio}, {"bell", Sound::Bell}, {"off", Sound::Off}},
                  o.sound);
  } else if (TakeValue(arg, "--sound-log=", value)) {
    return FileName("--sound-log", value, o.soundLog);
  } else if (TakeValue(arg, "--pixels=", value)) {
    return Choose("pixels", value,
                  {{"auto", Pixels::Auto},
                   {"symbols", Pixels::Symbols},
                   {"sixel", Pixels::Sixel},
                   {"kitty", Pixels::Kitty},
                   {"iterm2", Pixels::Iterm2}},
                  o.pixels);
  } else if (TakeValue(arg, "--scale=", value)) {
    int scale = 0;
    if (!WholeNumber(value, 1, kMaxWindowScale, scale))
      return "--scale takes a whole number from 1 to " + std::to_string(kMaxWindowScale);
    o.scale = scale;
  } else if (TakeValue(arg, "--memory=", value)) {
    unsigned kib = 0;
    if (!WholeNumber(value, 0u, unsigned{msdos::kMaxFreeKib}, kib))
      return "--memory takes a whole number of KiB from 0 to " + std::to_string(msdos::kMaxFreeKib);
    o.memoryKib = kib;
  } else if (TakeValue(arg, "--import-csv=", value)) {
    return FileName("--import-csv", value, o.importCsv);
  } else if (TakeValue(arg, "--export-csv=", value)) {
    return FileName("--export-csv", value, o.exportCsv);
  } else if (TakeValue(arg, "--dir=", value)) {
    return FileName("--dir", value, o.dirImage);
  } else if (TakeValue(arg, "--output=", value)) {
    return FileName("--output", value, o.output);
  } else if (TakeValue(arg, "--csv-encoding=", value)) {
    return Choose("CSV encoding", value,
                  {{"auto", CsvEncoding::Auto}, {"utf-8", CsvEncoding::Utf8}, {"cp932", CsvEncoding::Cp932}},
                  o.csvEncoding);
  } else if (arg == "--csv-header") {
    o.csvHeader = true;
  } else if (arg == "--csv-bom") {
    o.csvBom = true;
  } else if (arg == "--csv-replace") {
    o.csvReplace = true;
  } else {
    return "unknown option '" + std::string(arg) + "' (see kxcv --help)";
  }
  return {};
}

// The CSV options belong to one command each; given elsewhere they would
// be ignored without a word.
std::string CheckCsvOptions(const Options& o) {
  bool import = !o.importCsv.empty();
  bool exportCsv = !o.exportCsv.empty();
  if (import && exportCsv) return "--import-csv and --export-csv cannot be given together";
  if (!o.dirImage.empty() && (import || exportCsv || o.batch || o.dumpStartup || !o.programArgs.empty()))
    return "--dir runs alone: no --batch, --dump-startup, CSV command or program arguments";
  if ((import || exportCsv) && (o.batch || o.dumpStartup || !o.programArgs.empty()))
    return "--import-csv and --export-csv run alone: no --batch, --dump-startup or program arguments";
  if (!import && !exportCsv) {
    if (!o.output.empty() || o.csvHeader) return "--output and --csv-header need --import-csv or --export-csv";
  }
  if (!import && (o.csvEncoding != CsvEncoding::Auto || o.csvReplace))
    return "--csv-encoding and --csv-replace need --import-csv";
  if (!exportCsv && o.csvBom) return "--csv-bom needs --export-csv";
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
  r.error = CheckCsvOptions(r.options);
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
  --drive=L=IMAGE[#N][,floppy|,fixed]  map drive L: to the FAT volume in a disk
                                       image (D88, FDI, NFD r0, HDI, NHD or raw;
                                       #N: its Nth disk or FAT partition)
  --dir=IMAGE[#N][\PATH]               print the image's DOS directory (names,
                                       sizes, dates, free space) and exit
  --memory=KIB                         free conventional memory (512)
  --sound=auto|audio|bell|off          the buzzer: the audio device, the
                                       terminal's bell, or nothing (auto: audio
                                       where a device opens, else nothing)
  --sound-log=FILE                     write each sound to FILE as a line
                                       START_MS LENGTH_MS
  --pixels=auto|symbols|sixel|kitty|iterm2
                                       the terminal's picture: block symbols,
                                       or the exact image through a graphics
                                       protocol (auto: what the terminal offers)
  --scale=N                            the window's whole-number scale, 1 to 16
                                       (default: the largest that fits the
                                       desktop, then the window as it is resized)
  --                                   end of host options

CSV from and to spreadsheets and address books (then exit 0, or 1 when refused):
  --import-csv=SRC                     any CSV (RFC 4180, UTF-8 or Shift-JIS) to
                                       the program's CSV form, in --output
                                       (KXmadd.K3); problems on stderr as
                                       FILE:LINE:COLUMN: ...
  --export-csv=SRC                     the program's CSV or an address data file
                                       to UTF-8 RFC 4180 CSV, in --output (SRC
                                       with the extension .utf8.csv)
  --output=DEST                        where the import or export goes
  --csv-encoding=auto|utf-8|cp932      import: the source's encoding (auto)
  --csv-header                         import: drop the first row; export: write
                                       Read,Name,Post,Tel1,Tel2,Addr,Note first
  --csv-bom                            export: begin with a UTF-8 byte-order mark
  --csv-replace                        import: write a character without a
                                       Shift-JIS form as 〓 instead of refusing

Drive A: is the directory kxcv is started in unless mapped otherwise; the
variable KXCV_DRIVES holds further drive specs separated by ';'.
)";
}

}  // namespace host
