// The launcher's command line: host options (starting "--") and the
// program's own arguments, in order.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace host {

enum class Display { Terminal, Headless, Window };
// The buzzer: auto (audio where a device opens, else nothing), audio, the
// terminal's bell, or nothing.
enum class Sound { Auto, Audio, Bell, Off };
// The encoding of a CSV file to import: auto (valid UTF-8 that is not plain
// ASCII is UTF-8, else CP932), or forced.
enum class CsvEncoding { Auto, Utf8, Cp932 };
// The terminal display's picture: block symbols, or the exact image through
// a graphics protocol; auto picks what the terminal offers.
enum class Pixels { Auto, Symbols, Sixel, Kitty, Iterm2 };

// --scale=N: beyond this the window would be larger than any desktop.
constexpr int kMaxWindowScale = 16;

struct KeySource {
  bool isFile = false;  // --keys-file=FILE, else --keys=SCRIPT
  std::string text;     // the script or the file name
};

struct Options {
  bool help = false;
  bool version = false;
  bool batch = false;
  bool dumpStartup = false;
  Display display = Display::Terminal;
  std::vector<KeySource> keys;          // --keys=SCRIPT and --keys-file=FILE, in order
  std::vector<std::string> driveSpecs;  // --drive=L=DIR[,kind], in order
  std::optional<unsigned> memoryKib;
  Sound sound = Sound::Auto;
  std::string soundLog;  // --sound-log=FILE, empty for none
  Pixels pixels = Pixels::Auto;
  std::optional<int> scale;  // --scale=N: the window's scale; none: the largest that fits
  std::vector<std::string> programArgs;  // UTF-8, as given
  // --import-csv=SRC and --export-csv=SRC (host paths; empty for none) and
  // their settings.
  std::string importCsv;
  std::string exportCsv;
  std::string dirImage;  // --dir=IMAGE[#N][\PATH], empty for none
  std::string output;  // --output=DEST, empty for the default name
  CsvEncoding csvEncoding = CsvEncoding::Auto;
  bool csvHeader = false;
  bool csvBom = false;
  bool csvReplace = false;
  // --export-vcard=SRC and --import-vcard=SRC (host paths; empty for none),
  // which share --output and --csv-replace with the CSV commands.
  std::string exportVcard;
  std::string importVcard;
  int vcardVersion = 3;  // --vcard-version=3.0|4.0
  // --postal-codes=SRC (a host path; empty for none), which shares --output;
  // --postal-table=FILE, the table (empty: the installed one).
  std::string postalCodes;
  std::string postalTable;
  bool dryRun = false;
};

struct ParseResult {
  Options options;
  std::string error;  // empty when the command line is good
};

ParseResult ParseOptions(int argc, char** argv);

std::string HelpText();
// --version: the version and the licence.
std::string VersionText();

}  // namespace host
