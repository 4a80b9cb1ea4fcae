#include "support/disk_audio_capture.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

#include "support/audio_samples.h"

DiskAudioCapture::DiskAudioCapture(std::string path) : path_(std::move(path)) {
  ::mkfifo(path_.c_str(), 0600);
  reader_ = std::thread(&DiskAudioCapture::Read, this);
}

DiskAudioCapture::~DiskAudioCapture() { Finish(); }

std::vector<int16_t> DiskAudioCapture::Finish() {
  stop_ = true;
  if (reader_.joinable()) reader_.join();
  return SamplesOf(bytes_);
}

// The pipe is opened without waiting for a writer, so that the device's
// opening never waits either. End of file means the writer closed it: one
// session over, and the pipe is opened afresh for the next (a pipe that
// has seen its writer go reports the end for good). Stopped, it reads on
// until the pipe has nothing more to give.
void DiskAudioCapture::Read() {
  char buffer[65536];
  while (true) {
    int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    bool ended = false;
    while (!ended) {
      pollfd p{fd, POLLIN, 0};
      int ready = ::poll(&p, 1, 20);
      if (ready <= 0) {
        if (stop_) break;
        continue;
      }
      ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n > 0) bytes_.append(buffer, static_cast<size_t>(n));
      else if (n == 0) ended = true;
    }
    ::close(fd);
    if (ended) ++sessions_;
    if (stop_) return;
  }
}
