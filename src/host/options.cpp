#include "host/options.h"

#include <charconv>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "msdos/memory_blocks.h"

namespace host {
namespace {

// One host option of the table: "--name" alone, or "--name=" with the
// value after the '='; what it does with the value, or the error.
struct OptionRule {
  std::string_view name;
  std::function<std::string(const std::string& value, Options& o)> apply;
};

OptionRule Flag(std::string_view name, bool Options::*field) {
  return {name, [field](const std::string&, Options& o) {
            o.*field = true;
            return std::string();
          }};
}

// One of the named values; otherwise the error, which lists them
// ("unknown sound 'x' (auto, audio, bell or off)").
template <typename T>
OptionRule Choice(std::string_view name, const char* what, T Options::*field,
                  std::vector<std::pair<const char*, T>> choices) {
  return {name, [=](const std::string& value, Options& o) {
            std::string names;
            for (size_t i = 0; i < choices.size(); ++i) {
              if (value == choices[i].first) {
                o.*field = choices[i].second;
                return std::string();
              }
              names += (i == 0 ? "" : i + 1 == choices.size() ? " or " : ", ") + std::string(choices[i].first);
            }
            return "unknown " + std::string(what) + " '" + value + "' (" + names + ")";
          }};
}

// A whole number from `least` to `most`, all of the value; `unit` is said
// in the error (" of KiB").
template <typename T>
OptionRule Number(std::string_view name, std::optional<T> Options::*field, T least, T most, const char* unit) {
  return {name, [=](const std::string& value, Options& o) {
            T n{};
            auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
            if (value.empty() || ec != std::errc() || end != value.data() + value.size() || n < least || n > most)
              return std::string(name.substr(0, name.size() - 1)) + " takes a whole number" + unit + " from " +
                     std::to_string(least) + " to " + std::to_string(most);
            o.*field = n;
            return std::string();
          }};
}

// A file name, which may not be empty.
OptionRule FileName(std::string_view name, std::string Options::*field) {
  return {name, [=](const std::string& value, Options& o) {
            if (value.empty()) return std::string(name.substr(0, name.size() - 1)) + " needs a file name";
            o.*field = value;
            return std::string();
          }};
}

const std::vector<OptionRule>& OptionTable() {
  static const std::vector<OptionRule> table{
      Flag("--help", &Options::help),
      Flag("--version", &Options::version),
      Flag("--batch", &Options::batch),
      Flag("--dump-startup", &Options::dumpStartup),
      Choice("--display=", "display", &Options::display,
             {{"terminal", Display::Terminal}, {"headless", Display::Headless}, {"window", Display::Window}}),
      {"--keys=", [](const std::string& value, Options& o) {
         o.keys.push_back({false, value});
         return std::string();
       }},
      {"--keys-file=", [](const std::string& value, Options& o) {
         o.keys.push_back({true, value});
         return std::string();
       }},
      {"--drive=", [](const std::string& value, Options& o) {
         o.driveSpecs.push_back(value);
         return std::string();
       }},
      Choice("--sound=", "sound", &Options::sound,
             {{"auto", Sound::Auto}, {"audio", Sound::Audio}, {"bell", Sound::Bell}, {"off", Sound::Off}}),
      FileName("--sound-log=", &Options::soundLog),
      Choice("--pixels=", "pixels", &Options::pixels,
             {{"auto", Pixels::Auto},
              {"symbols", Pixels::Symbols},
              {"sixel", Pixels::Sixel},
              {"kitty", Pixels::Kitty},
              {"iterm2", Pixels::Iterm2}}),
      Number("--scale=", &Options::scale, 1, kMaxWindowScale, ""),
      Number("--memory=", &Options::memoryKib, 0u, unsigned{msdos::kMaxFreeKib}, " of KiB"),
      FileName("--import-csv=", &Options::importCsv),
      FileName("--export-csv=", &Options::exportCsv),
      FileName("--dir=", &Options::dirImage),
      FileName("--output=", &Options::output),
      Choice("--csv-encoding=", "CSV encoding", &Options::csvEncoding,
             {{"auto", CsvEncoding::Auto}, {"utf-8", CsvEncoding::Utf8}, {"cp932", CsvEncoding::Cp932}}),
      Flag("--csv-header", &Options::csvHeader),
      Flag("--csv-bom", &Options::csvBom),
      Flag("--csv-replace", &Options::csvReplace),
      FileName("--export-vcard=", &Options::exportVcard),
      FileName("--import-vcard=", &Options::importVcard),
      Choice("--vcard-version=", "vCard version", &Options::vcardVersion, {{"3.0", 3}, {"4.0", 4}}),
      FileName("--postal-codes=", &Options::postalCodes),
      FileName("--postal-table=", &Options::postalTable),
      Flag("--dry-run", &Options::dryRun),
  };
  return table;
}

std::string ParseOne(std::string_view arg, Options& o) {
  for (const OptionRule& rule : OptionTable()) {
    bool takesValue = rule.name.back() == '=';
    if (takesValue ? arg.substr(0, rule.name.size()) == rule.name : arg == rule.name)
      return rule.apply(std::string(takesValue ? arg.substr(rule.name.size()) : ""), o);
  }
  return "unknown option '" + std::string(arg) + "' (see kxcv --help)";
}

// The CSV options belong to one command each; given elsewhere they would
// be ignored without a word.
std::string CheckCsvOptions(const Options& o) {
  bool import = !o.importCsv.empty();
  bool exportCsv = !o.exportCsv.empty();
  bool vcard = !o.exportVcard.empty() || !o.importVcard.empty();
  bool postal = !o.postalCodes.empty();
  int commands = import + exportCsv + !o.exportVcard.empty() + !o.importVcard.empty() + postal;
  if (commands > 1)
    return "--import-csv, --export-csv, --import-vcard, --export-vcard and --postal-codes run one at a time";
  if (!o.dirImage.empty() && (commands > 0 || o.batch || o.dumpStartup || !o.programArgs.empty()))
    return "--dir runs alone: no --batch, --dump-startup, CSV, vCard or postal code command or program arguments";
  if ((import || exportCsv || vcard || postal) && (o.batch || o.dumpStartup || !o.programArgs.empty()))
    return "--import-csv, --export-csv, --import-vcard, --export-vcard and --postal-codes run alone: no --batch, "
           "--dump-startup or program arguments";
  if (!import && !exportCsv && !vcard && !postal && !o.output.empty())
    return "--output needs --import-csv, --export-csv, --import-vcard, --export-vcard or --postal-codes";
  if (!postal && (o.dryRun || !o.postalTable.empty())) return "--dry-run and --postal-table need --postal-codes";
  if (!import && !exportCsv && o.csvHeader) return "--csv-header needs --import-csv or --export-csv";
  if (o.exportVcard.empty() && o.vcardVersion != 3)
    return "--vcard-version needs --export-vcard";
  if (!import && o.importVcard.empty() && o.csvReplace) return "--csv-replace needs --import-csv or --import-vcard";
  if (!import && o.csvEncoding != CsvEncoding::Auto) return "--csv-encoding needs --import-csv";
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
                                       image (D88, FDI, NFD, IMD, TD0, HDI,
                                       NHD or raw; #N: its Nth disk or FAT
                                       partition)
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
                                       desktop, then the window as resized)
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
  --csv-bom                            export: a UTF-8 byte-order mark first
  --csv-replace                        import (CSV or vCard): write a character
                                       without a Shift-JIS form as 〓 instead of
                                       refusing

Contacts (vCard) for phones and mail clients (then exit 0, or 1 when refused):
  --export-vcard=SRC                   the program's CSV or an address data file
                                       to contacts, one card per entry, in
                                       --output (SRC with the extension .vcf)
  --vcard-version=3.0|4.0              the export's vCard version (3.0)
  --import-vcard=SRC                   contacts (vCard 2.1, 3.0 or 4.0, UTF-8 or
                                       Shift-JIS) to the program's CSV form, in
                                       --output (KXmadd.K3); every loss on
                                       stderr as FILE:LINE: ...

Postal codes: the seven digits of 1998 from each entry's address (then exit
0, or 1 when the file cannot be read or written):
  --postal-codes=SRC                   fill in and check the codes of the
                                       program's CSV or an address data file,
                                       in --output (SRC itself, the old file
                                       kept as its backup); every change and
                                       doubt on stderr as FILE: entry N: ...
  --dry-run                            report only, write nothing
  --postal-table=FILE                  the table of codes (the installed one)

Drive A: is the directory kxcv is started in unless mapped otherwise; the
variable KXCV_DRIVES holds further drive specs separated by ';'.

Reporting problems: see "When something goes wrong" in kxcv's README.
)";
}

std::string VersionText() {
  return "kxcv " KXCV_VERSION R"(
Copyright (c) the kxcv authors
License MIT: <https://opensource.org/license/mit>
This is free software: you are free to change and redistribute it.
There is NO WARRANTY, to the extent permitted by law.
)";
}

}  // namespace host
