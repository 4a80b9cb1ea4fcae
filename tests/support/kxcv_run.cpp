#include "support/kxcv_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

namespace {

// Reads both pipes to their ends while writing stdin, so no side blocks.
void Pump(int inFd, const std::string& input, int outFd, int errFd, KxcvResult& r) {
  size_t written = 0;
  if (input.empty()) {
    close(inFd);
    inFd = -1;
  }
  while (outFd >= 0 || errFd >= 0) {
    pollfd fds[3];
    int n = 0;
    if (outFd >= 0) fds[n++] = {outFd, POLLIN, 0};
    if (errFd >= 0) fds[n++] = {errFd, POLLIN, 0};
    if (inFd >= 0) fds[n++] = {inFd, POLLOUT, 0};
    if (poll(fds, static_cast<nfds_t>(n), -1) < 0) break;
    for (int i = 0; i < n; ++i) {
      if (!fds[i].revents) continue;
      if (fds[i].fd == inFd) {
        ssize_t w = write(inFd, input.data() + written, input.size() - written);
        if (w > 0) written += static_cast<size_t>(w);
        if (w < 0 || written == input.size()) {
          close(inFd);
          inFd = -1;
        }
        continue;
      }
      char buf[65536];
      ssize_t got = read(fds[i].fd, buf, sizeof buf);
      bool isOut = fds[i].fd == outFd;
      if (got <= 0) {
        close(fds[i].fd);
        (isOut ? outFd : errFd) = -1;
      } else {
        (isOut ? r.out : r.err).append(buf, static_cast<size_t>(got));
      }
    }
  }
  if (inFd >= 0) close(inFd);
}

}  // namespace

namespace {

// Forks and execs kxcv with the given standard handles.
pid_t Spawn(const KxcvRun& run, std::optional<long> fileSizeLimit, int inFd, int outFd, int errFd) {
  std::vector<std::string> envStrings;
  const char* path = std::getenv("PATH");
  envStrings.push_back(std::string("PATH=") + (path ? path : "/usr/bin:/bin"));
  for (auto& [k, v] : run.env) envStrings.push_back(k + "=" + v);
  std::vector<char*> argv;
  for (auto& a : run.launcher) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(const_cast<char*>(KXCV_BINARY));
  for (auto& a : run.args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (auto& e : envStrings) envp.push_back(e.data());
  envp.push_back(nullptr);

  pid_t pid = fork();
  if (pid == 0) {
    dup2(inFd, 0);
    dup2(outFd, 1);
    dup2(errFd, 2);
    if (!run.startDir.empty() && chdir(run.startDir.c_str()) != 0) _exit(120);
    if (fileSizeLimit) {
      signal(SIGXFSZ, SIG_IGN);
      rlimit limit{static_cast<rlim_t>(*fileSizeLimit), static_cast<rlim_t>(*fileSizeLimit)};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(122);
    }
    execve(argv[0], argv.data(), envp.data());
    _exit(121);
  }
  return pid;
}

}  // namespace

KxcvResult RunKxcv(const KxcvRun& run, std::optional<long> fileSizeLimit) {
  int in[2], out[2], err[2];
  if (pipe2(in, O_CLOEXEC) || pipe2(out, O_CLOEXEC) || pipe2(err, O_CLOEXEC)) std::abort();
  pid_t pid = Spawn(run, fileSizeLimit, in[0], out[1], err[1]);
  close(in[0]);
  close(out[1]);
  close(err[1]);
  KxcvResult r;
  Pump(in[1], run.stdinText, out[0], err[0], r);
  r.exitCode = WaitKxcv(pid);
  return r;
}

pid_t StartKxcv(const KxcvRun& run, const std::string& errPath) {
  int null = open("/dev/null", O_RDWR | O_CLOEXEC);
  int err = errPath.empty() ? null : open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (null < 0 || err < 0) std::abort();
  pid_t pid = Spawn(run, std::nullopt, null, null, err);
  close(null);
  if (err != null) close(err);
  return pid;
}

namespace {

int ExitStatus(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); }

}  // namespace

int WaitKxcv(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return ExitStatus(status);
}

std::optional<int> PollKxcv(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, WNOHANG) != pid) return std::nullopt;
  return ExitStatus(status);
}

std::string DumpValue(const std::string& dump, const std::string& name) {
  std::istringstream lines(dump);
  std::string line;
  while (std::getline(lines, line))
    if (line.compare(0, name.size() + 1, name + "=") == 0) return line.substr(name.size() + 1);
  return {};
}
