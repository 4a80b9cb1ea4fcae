// --sound-log=FILE: every buzzer sound as one line "START_MS LENGTH_MS",
// milliseconds since the program started with three decimals, written when
// the sound stops.
#pragma once

#include <chrono>
#include <string>

namespace host {

class SoundLog {
 public:
  using Clock = std::chrono::steady_clock;
  SoundLog() = default;
  ~SoundLog();
  SoundLog(const SoundLog&) = delete;
  SoundLog& operator=(const SoundLog&) = delete;

  // Creates (or empties) FILE; times count from `start`. An error text,
  // empty when the file is open.
  std::string Open(const std::string& path, Clock::time_point start);
  bool open() const { return fd_ >= 0; }

  // The buzzer started or stopped at `now`. Each line goes to the file at
  // once, in one write, so a run that is killed keeps its lines.
  void Buzzer(bool on, Clock::time_point now);
  // Ends the log; a sound still going ends now.
  void Close(Clock::time_point now);

 private:
  int fd_ = -1;
  Clock::time_point start_{}, soundStart_{};
  bool sounding_ = false;
};

// One line of the log: "1234.567 40.960\n".
std::string SoundLogLine(std::chrono::nanoseconds start, std::chrono::nanoseconds length);

}  // namespace host
