#include "host/options.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "msdos/memory_blocks.h"

namespace host {
namespace {

ParseResult Parse(std::vector<std::string> words) {
  words.insert(words.begin(), "kxcv");
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  return ParseOptions(static_cast<int>(argv.size()), argv.data());
}

TEST(Options, EachTakesItsValueIntoItsField) {
  struct Case {
    std::vector<std::string> words;
    std::function<bool(const Options&)> holds;
  };
  const Case cases[] = {
      {{"--help"}, [](const Options& o) { return o.help; }},
      {{"--version"}, [](const Options& o) { return o.version; }},
      {{"--batch"}, [](const Options& o) { return o.batch; }},
      {{"--dump-startup"}, [](const Options& o) { return o.dumpStartup; }},
      {{"--display=headless"}, [](const Options& o) { return o.display == Display::Headless; }},
      {{"--display=window"}, [](const Options& o) { return o.display == Display::Window; }},
      {{"--sound=bell"}, [](const Options& o) { return o.sound == Sound::Bell; }},
      {{"--sound=off"}, [](const Options& o) { return o.sound == Sound::Off; }},
      {{"--pixels=iterm2"}, [](const Options& o) { return o.pixels == Pixels::Iterm2; }},
      {{"--pixels=sixel"}, [](const Options& o) { return o.pixels == Pixels::Sixel; }},
      {{"--scale=1"}, [](const Options& o) { return o.scale == 1; }},
      {{"--scale=" + std::to_string(kMaxWindowScale)}, [](const Options& o) { return o.scale == kMaxWindowScale; }},
      {{"--memory=0"}, [](const Options& o) { return o.memoryKib == 0u; }},
      {{"--memory=" + std::to_string(msdos::kMaxFreeKib)},
       [](const Options& o) { return o.memoryKib == unsigned{msdos::kMaxFreeKib}; }},
      {{"--sound-log=s.log"}, [](const Options& o) { return o.soundLog == "s.log"; }},
      {{"--keys=a", "--keys-file=k", "--keys="},
       [](const Options& o) {
         return o.keys.size() == 3 && !o.keys[0].isFile && o.keys[0].text == "a" && o.keys[1].isFile &&
                o.keys[1].text == "k" && o.keys[2].text.empty();
       }},
      {{"--drive=B=/x", "--drive=C=/y,cdrom"},
       [](const Options& o) { return o.driveSpecs == std::vector<std::string>{"B=/x", "C=/y,cdrom"}; }},
      {{"--import-csv=a.csv", "--output=o", "--csv-encoding=cp932", "--csv-header", "--csv-replace"},
       [](const Options& o) {
         return o.importCsv == "a.csv" && o.output == "o" && o.csvEncoding == CsvEncoding::Cp932 && o.csvHeader &&
                o.csvReplace;
       }},
      {{"--export-csv=b", "--csv-bom"}, [](const Options& o) { return o.exportCsv == "b" && o.csvBom; }},
      {{"/M0", "--", "--help", "-x"},
       [](const Options& o) {
         return !o.help && o.programArgs == std::vector<std::string>{"/M0", "--help", "-x"};
       }},
  };
  for (const Case& c : cases) {
    ParseResult r = Parse(c.words);
    EXPECT_EQ(r.error, "") << c.words[0];
    EXPECT_TRUE(c.holds(r.options)) << c.words[0];
  }
  // Untouched, the fields keep their defaults.
  ParseResult none = Parse({});
  EXPECT_EQ(none.error, "");
  EXPECT_FALSE(none.options.scale.has_value());
  EXPECT_FALSE(none.options.memoryKib.has_value());
  EXPECT_EQ(none.options.sound, Sound::Auto);
}

TEST(Options, RefusedWithTheirReason) {
  struct Case {
    const char* word;
    std::string error;
  };
  const std::string memoryMost = std::to_string(msdos::kMaxFreeKib);
  const std::string scaleMost = std::to_string(kMaxWindowScale);
  const Case cases[] = {
      {"--display=tv", "unknown display 'tv' (terminal, headless or window)"},
      {"--sound=", "unknown sound '' (auto, audio, bell or off)"},
      {"--pixels=png", "unknown pixels 'png' (auto, symbols, sixel, kitty or iterm2)"},
      {"--csv-encoding=utf8", "unknown CSV encoding 'utf8' (auto, utf-8 or cp932)"},
      {"--scale=0", "--scale takes a whole number from 1 to " + scaleMost},
      {"--scale=2x", "--scale takes a whole number from 1 to " + scaleMost},
      {"--scale=", "--scale takes a whole number from 1 to " + scaleMost},
      {"--memory=-1", "--memory takes a whole number of KiB from 0 to " + memoryMost},
      {"--memory=99999999999", "--memory takes a whole number of KiB from 0 to " + memoryMost},
      {"--sound-log=", "--sound-log needs a file name"},
      {"--import-csv=", "--import-csv needs a file name"},
      {"--export-csv=", "--export-csv needs a file name"},
      {"--output=", "--output needs a file name"},
      {"--help=yes", "unknown option '--help=yes' (see kxcv --help)"},
      {"--batc", "unknown option '--batc' (see kxcv --help)"},
      {"--display", "unknown option '--display' (see kxcv --help)"},
  };
  for (const Case& c : cases) EXPECT_EQ(Parse({c.word}).error, c.error) << c.word;
  // The first fault ends the parse.
  EXPECT_EQ(Parse({"--scale=0", "--sound=x"}).error, "--scale takes a whole number from 1 to " + scaleMost);
}

// Columns as a UTF-8 terminal shows them: 〓 takes two.
int Columns(const std::string& line) {
  std::mbstate_t state{};
  const char* from = line.c_str();
  std::wstring wide(line.size() + 1, L'\0');
  size_t n = std::mbsrtowcs(wide.data(), &from, wide.size(), &state);
  if (n == static_cast<size_t>(-1)) return -1;
  return wcswidth(wide.c_str(), n);
}

TEST(Options, HelpLinesFitEightyColumns) {
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  ASSERT_EQ(Columns("〓"), 2);
  std::istringstream lines(HelpText());
  int count = 0;
  for (std::string line; std::getline(lines, line); ++count) {
    int columns = Columns(line);
    EXPECT_GE(columns, 0) << line;
    EXPECT_LE(columns, 80) << line;
  }
  EXPECT_GT(count, 20);
  std::setlocale(LC_CTYPE, "C");
}

}  // namespace
}  // namespace host
