#include "support/snapshot_fifo.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace {

// Whether the process has ended, without reaping it: its status stays for
// WaitKxcv.
bool Ended(pid_t pid) {
  siginfo_t info{};
  return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
}

}  // namespace

bool MakeSnapshotFifo(const std::string& path) { return mkfifo(path.c_str(), 0600) == 0; }

std::optional<std::string> ReadSnapshotFifo(const std::string& path, pid_t pid) {
  // Opened without waiting for the writer: until one has come, poll tells
  // nothing, and then the data and the hang-up when it closes.
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  std::string text;
  std::optional<std::string> result;
  while (std::chrono::steady_clock::now() < until) {
    pollfd p{fd, POLLIN, 0};
    int ready = poll(&p, 1, 100);
    if (ready < 0 && errno != EINTR) break;
    if (ready <= 0) {
      if (Ended(pid)) break;
      continue;
    }
    char buffer[4096];
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
      text.append(buffer, static_cast<size_t>(n));
    } else if (n == 0) {
      result = text;
      break;
    } else if (errno != EAGAIN && errno != EINTR) {
      break;
    }
  }
  close(fd);
  return result;
}
