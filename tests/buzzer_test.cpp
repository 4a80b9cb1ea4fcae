// The buzzer as a user hears it, through --sound-log: a click after every
// key the menu reads when the settings ask for one (B+), a short beep at
// every step of the drive line.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/kxcv_run.h"
#include "support/temp_dir.h"

namespace {

struct Sound {
  double start, length;  // milliseconds
};

std::vector<Sound> ReadLog(const std::string& text) {
  std::vector<Sound> sounds;
  std::istringstream in(text);
  Sound s;
  while (in >> s.start >> s.length) sounds.push_back(s);
  return sounds;
}

std::vector<Sound> RunWithLog(const TempDir& dir, const std::string& keys,
                              std::vector<std::string> extra = {}) {
  dir.Write("KXmadd.DAT", "");  // an input: the menu waits first
  KxcvRun run{dir.path(), {"--display=headless", "--sound=off", "--sound-log=" + dir / "log", "--keys=" + keys},
              {}, ""};
  run.args.insert(run.args.end(), extra.begin(), extra.end());
  KxcvResult r = RunKxcv(run);
  EXPECT_EQ(r.exitCode, 255) << r.err;
  return ReadLog(dir.Read("log"));
}

TEST(Buzzer, TheMenuClicksAfterEveryKeyWhenTheSettingsSayB) {
  for (bool clicks : {true, false}) {
    TempDir dir;
    if (clicks) dir.Write("KX.def", "B+\r\n");
    // Three moves of the highlight, a key without meaning, then Q.
    std::vector<Sound> sounds = RunWithLog(dir, "RIGHT LEFT RIGHT 7 Q");
    if (!clicks) {
      EXPECT_TRUE(sounds.empty()) << dir.Read("log");
      continue;
    }
    ASSERT_EQ(sounds.size(), 5u) << dir.Read("log");
    for (size_t i = 0; i < sounds.size(); ++i) {
      // 40960 delay units of about a microsecond each.
      EXPECT_GE(sounds[i].length, 40.9) << i;
      if (i > 0) {
        EXPECT_GE(sounds[i].start, sounds[i - 1].start + sounds[i - 1].length) << i;
      }
    }
  }
}

TEST(Buzzer, EveryDriveStepBeepsShortly) {
  TempDir dir;
  dir.MakeDir("b");
  // F opens the dialog, TAB the Change Drive box: two steps, then out with
  // ESC (the box), ESC (the dialog) and Q.
  std::vector<Sound> sounds = RunWithLog(dir, "F TAB RIGHT LEFT ESC ESC Q", {"--drive=B=" + dir / "b"});
  ASSERT_EQ(sounds.size(), 2u) << dir.Read("log");
  for (const Sound& s : sounds) EXPECT_GE(s.length, 5.3);  // 5376 delay units
}

}  // namespace
