#include "host/sound/sound_log.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "host/frontend.h"
#include "pc98/ports.h"
#include "pc98/system_port.h"
#include "support/temp_dir.h"

namespace host {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

TEST(SoundLog, LinesAreMillisecondsWithThreeDecimals) {
  struct Case {
    int64_t startUs, lengthUs;
    const char* line;
  };
  const Case cases[] = {
      {1234567, 40960, "1234.567 40.960\n"},  // a key click: 40960 delay units
      {0, 5376, "0.000 5.376\n"},             // a short beep
      {999, 1, "0.999 0.001\n"},
      {3600000000, 0, "3600000.000 0.000\n"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SoundLogLine(microseconds(c.startUs), microseconds(c.lengthUs)), c.line) << c.line;
  EXPECT_EQ(SoundLogLine(std::chrono::nanoseconds(1499), std::chrono::nanoseconds(1500)), "0.001 0.002\n");
}

TEST(SoundLog, OneLinePerSoundWhenItStops) {
  TempDir dir;
  SoundLog log;
  auto t0 = SoundLog::Clock::now();
  ASSERT_EQ(log.Open(dir / "log", t0), "");
  log.Buzzer(true, t0 + milliseconds(100));
  EXPECT_EQ(Read(dir / "log"), "");  // nothing until it stops
  log.Buzzer(true, t0 + milliseconds(110));  // still the same sound
  log.Buzzer(false, t0 + milliseconds(100) + microseconds(40960));
  EXPECT_EQ(Read(dir / "log"), "100.000 40.960\n");  // on disk at once
  log.Buzzer(false, t0 + milliseconds(200));  // already silent
  log.Buzzer(true, t0 + milliseconds(300));
  log.Close(t0 + milliseconds(305));  // a sound going at the end ends there
  EXPECT_EQ(Read(dir / "log"), "100.000 40.960\n300.000 5.000\n");
}

// A frontend that only counts its bells, and when they rang.
class BellCounter : public Frontend {
 public:
  bool WaitForInput() override { return false; }
  void Bell() override {
    ++bells;
    soundingAtBell = pc98::BuzzerSounding();
  }
  int bells = 0;
  bool soundingAtBell = false;
};

// An audio device that only notes the switches it hears.
class SwitchRecorder : public BuzzerSound {
 public:
  void Buzzer(bool on, std::chrono::steady_clock::time_point t) override {
    if (!switches.empty()) {
      EXPECT_GE(t, switches.back().second);
    }
    switches.emplace_back(on, t);
  }
  std::vector<std::pair<bool, std::chrono::steady_clock::time_point>> switches;
};

// The machine's buzzer through the system port (06h sounds it, 07h stops
// it) as kxcv hears it: a bell at the start of each sound, each switch to
// the audio device, a line at its end.
TEST(SoundLog, HearsTheSystemPort) {
  TempDir dir;
  SoundLog log;
  BellCounter frontend;
  SwitchRecorder audio;
  ASSERT_EQ(log.Open(dir / "log", SoundLog::Clock::now()), "");
  pc98::ResetSystemPort();
  AttachBuzzer(&frontend, &audio, log);
  for (int sound = 0; sound < 3; ++sound) {
    pc98::Out(0x37, 6);
    EXPECT_EQ(frontend.bells, sound + 1);
    pc98::Out(0x37, 6);
    pc98::Out(0x37, 7);
    pc98::Out(0x37, 7);
  }
  EXPECT_TRUE(frontend.soundingAtBell);
  pc98::Out(0x37, 6);  // still sounding: no line yet
  DetachBuzzer();
  pc98::Out(0x37, 7);
  EXPECT_EQ(frontend.bells, 4);
  ASSERT_EQ(audio.switches.size(), 7u);  // the repeated writes switch nothing
  for (size_t i = 0; i < audio.switches.size(); ++i) EXPECT_EQ(audio.switches[i].first, i % 2 == 0) << i;
  std::string text = Read(dir / "log");
  std::regex line(R"(\d+\.\d{3} \d+\.\d{3}\n)");
  int lines = 0;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), line); it != std::sregex_iterator(); ++it) ++lines;
  EXPECT_EQ(lines, 3) << text;
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3) << text;
  pc98::ResetSystemPort();
}

TEST(SoundLog, UnwritableFileIsAnError) {
  SoundLog log;
  std::string error = log.Open("/nonexistent/dir/log", SoundLog::Clock::now());
  EXPECT_NE(error.find("cannot write the sound log /nonexistent/dir/log"), std::string::npos) << error;
  EXPECT_FALSE(log.open());
}

}  // namespace
}  // namespace host
