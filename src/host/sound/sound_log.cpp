#include "host/sound/sound_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "host/keys/key_script.h"

namespace host {
namespace {

// Nanoseconds as milliseconds with three decimals, rounded to the microsecond.
std::string Milliseconds(std::chrono::nanoseconds ns) {
  int64_t us = (ns.count() + 500) / 1000;
  if (us < 0) us = 0;
  char text[32];
  std::snprintf(text, sizeof text, "%" PRId64 ".%03" PRId64, us / 1000, us % 1000);
  return text;
}

}  // namespace

std::string SoundLogLine(std::chrono::nanoseconds start, std::chrono::nanoseconds length) {
  return Milliseconds(start) + " " + Milliseconds(length) + "\n";
}

SoundLog::~SoundLog() { Close(Clock::now()); }

std::string SoundLog::Open(const std::string& path, Clock::time_point start) {
  Close(start);
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd_ < 0) return "cannot write the sound log " + Printable(path) + ": " + std::strerror(errno);
  start_ = start;
  sounding_ = false;
  return {};
}

void SoundLog::Buzzer(bool on, Clock::time_point now) {
  if (fd_ < 0 || on == sounding_) return;
  sounding_ = on;
  if (on) {
    soundStart_ = now;
    return;
  }
  std::string line = SoundLogLine(soundStart_ - start_, now - soundStart_);
  // A log that cannot be written (a full disk) must not stop the program.
  if (::write(fd_, line.data(), line.size()) < 0) return;
}

void SoundLog::Close(Clock::time_point now) {
  if (fd_ < 0) return;
  Buzzer(false, now);
  ::close(fd_);
  fd_ = -1;
}

}  // namespace host
