/*
 * Feeds argument lists to the two command-line passes and compares the fields of App they may
 * change. Each row starts from SetDefaults, because a pass writes only what an option asks for and
 * would otherwise show values from the row before. The file-name rows also fill the four name
 * slots with different texts, so a name stored under the wrong mode is noticed.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/app_state.h"

namespace {

struct SwitchCase {
  std::vector<std::string> args;
  int graphicFrames, keepScreen, ownFirst;
};

TEST(ReadSwitches, Table) {
  // GraphicFrames starts at 1 and can only be cleared; the other two start at 0 and can only be
  // set. A lone "/" has no letter, and "G" has no option sign, so both are passed over.
  const SwitchCase cases[] = {
      {{}, 1, 0, 0},
      {{"/G"}, 0, 0, 0},
      {{"-g"}, 0, 0, 0},
      {{"/@"}, 1, 1, 0},
      {{"-d", "/x", "file.txt", "/"}, 1, 0, 1},
      {{"/M0", "/Fa", "/Tb"}, 1, 0, 0},  // second-pass options
      {{"G", "@"}, 1, 0, 0},
  };
  for (const SwitchCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    SetDefaults();
    ReadSwitches(c.args);
    EXPECT_EQ(App.GraphicFrames, c.graphicFrames);
    EXPECT_EQ(App.KeepScreen, c.keepScreen);
    EXPECT_EQ(App.OwnSettingsFirst, c.ownFirst);
  }
}

struct FileOptionCase {
  std::vector<std::string> args;
  int mode;
  std::string input;   // of the final mode
  std::string output;
};

TEST(ReadFileOptions, Table) {
  // A name slot holds 47 characters and its terminator, so 47 is the longest value taken and 48
  // the shortest refused.
  const std::string f47 = "/F" + std::string(47, 'a');
  const std::string f48 = "/F" + std::string(48, 'b');
  const std::string t300 = "/T" + std::string(300, 'c');
  // Names are stored after the walk, under the final mode, so "/F" may stand before or after
  // "/M0". With f48 leftmost, "OK" is read first and then replaced by no candidate, which leaves
  // IN1.
  const FileOptionCase cases[] = {
      {{}, 1, "IN1", "OUT1"},
      {{"/M0"}, 0, "IN0", "OUT0"},
      {{"/FA:\\X.CSV", "/M0"}, 0, "A:\\X.CSV", "OUT0"},
      {{"/M0", "/FA:\\X.CSV"}, 0, "A:\\X.CSV", "OUT0"},
      {{"/FA.CSV", "/FB.CSV"}, 1, "A.CSV", "OUT1"},  // leftmost wins
      {{"/m1", "/M0"}, 1, "IN1", "OUT1"},
      {{"/M2", "/M", "-m0"}, 0, "IN0", "OUT0"},       // invalid /M ignored
      {{"/F"}, 1, "", "OUT1"},                        // an empty name
      {{"-tOUT.K3", "/fIN.DAT"}, 1, "IN.DAT", "OUT.K3"},
      {{f47}, 1, std::string(47, 'a'), "OUT1"},
      {{f48, "/FOK"}, 1, "IN1", "OUT1"},              // too long leftmost: unchanged
      {{"/FOK", f48}, 1, "OK", "OUT1"},
      {{t300}, 1, "IN1", "OUT1"},
      {{"/F\x82\xA0\xFF"}, 1, "\x82\xA0\xFF", "OUT1"},  // bytes taken as they are
  };
  for (const FileOptionCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    SetDefaults();
    SetText(App.InputNames[0], "IN0");
    SetText(App.InputNames[1], "IN1");
    SetText(App.OutputNames[0], "OUT0");
    SetText(App.OutputNames[1], "OUT1");
    ReadFileOptions(c.args);
    EXPECT_EQ(App.Mode, c.mode);
    EXPECT_EQ(Text(App.InputNames[c.mode]), c.input);
    EXPECT_EQ(Text(App.OutputNames[c.mode]), c.output);
    EXPECT_EQ(Text(App.InputNames[1 - c.mode]), c.mode ? "IN0" : "IN1");  // the other pair untouched
  }
}

}  // namespace
