// Everything SDL's disk audio driver plays, over every opening of the
// device. The driver writes the samples into the file SDL_DISKAUDIOFILE
// names and starts that file anew at each opening; kxcv closes its device
// while the buzzer is silent and opens it again for the next sound. So the
// file is a named pipe here, read while the device plays, and each opening
// of the device is one session of the pipe.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

class DiskAudioCapture {
 public:
  // Makes the pipe at `path` and reads it from now on.
  explicit DiskAudioCapture(std::string path);
  ~DiskAudioCapture();
  DiskAudioCapture(const DiskAudioCapture&) = delete;
  DiskAudioCapture& operator=(const DiskAudioCapture&) = delete;

  const std::string& path() const { return path_; }
  // Once every device is closed (the run is over): stops reading and
  // gives the samples of all sessions in order.
  std::vector<int16_t> Finish();
  // How many times a device opened and closed again, after Finish.
  int Sessions() const { return sessions_; }

 private:
  void Read();

  std::string path_;
  std::string bytes_;
  int sessions_ = 0;
  std::atomic<bool> stop_{false};
  std::thread reader_;
};
