#include "support/pty_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

PtyRun::PtyRun(const std::string& dir, const std::vector<std::string>& args,
               const std::map<std::string, std::string>& env, int xPixels, int yPixels) {
  master_ = posix_openpt(O_RDWR | O_NOCTTY);
  grantpt(master_);
  unlockpt(master_);
  std::string slave = ptsname(master_);
  winsize size{};
  size.ws_row = 30;
  size.ws_col = 100;
  size.ws_xpixel = static_cast<unsigned short>(xPixels);
  size.ws_ypixel = static_cast<unsigned short>(yPixels);
  ioctl(master_, TIOCSWINSZ, &size);
  std::vector<std::string> envStrings;
  for (const auto& [name, value] : env) envStrings.push_back(name + "=" + value);
  const char* path = std::getenv("PATH");
  envStrings.push_back(std::string("PATH=") + (path ? path : "/usr/bin:/bin"));
  pid_ = fork();
  if (pid_ == 0) {
    setsid();
    int fd = open(slave.c_str(), O_RDWR);
    ioctl(fd, TIOCSCTTY, 0);
    dup2(fd, 0), dup2(fd, 1), dup2(fd, 2);
    if (fd > 2) close(fd);
    close(master_);
    if (chdir(dir.c_str()) != 0) _exit(126);
    std::vector<char*> argv{const_cast<char*>(KXCV_BINARY)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);
    execve(KXCV_BINARY, argv.data(), envp.data());
    _exit(127);
  }
}

PtyRun::~PtyRun() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  close(master_);
}

bool PtyRun::ReadUntil(const std::function<bool(const std::string&)>& done, const std::string& answer) {
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done(output)) {
    if (std::chrono::steady_clock::now() > end) return false;
    pollfd fd{master_, POLLIN, 0};
    if (poll(&fd, 1, 50) <= 0) continue;
    char buffer[65536];
    ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) return done(output);
    size_t before = output.size();
    output.append(buffer, static_cast<size_t>(n));
    size_t query = output.find("\x1b[c", before > 2 ? before - 2 : 0);
    if (query != std::string::npos && !answered_) {
      answered_ = true;
      if (!answer.empty()) Type(answer);
    }
  }
  return true;
}

bool PtyRun::ReadUntilText(const std::string& text, const std::string& answer) {
  return ReadUntil([&](const std::string& out) { return out.find(text) != std::string::npos; }, answer);
}

void PtyRun::Type(const std::string& bytes) const {
  if (write(master_, bytes.data(), bytes.size()) < 0) return;
}

int PtyRun::Wait() {
  ReadUntil([](const std::string&) { return false; });
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) == 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, &status, 0);
  }
  pid_ = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
