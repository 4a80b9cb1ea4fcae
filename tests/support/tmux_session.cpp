#include "support/tmux_session.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "support/shell_command.h"

namespace {

std::string Quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string Run(const std::string& command) { return RunCommandLine(command).out; }

void Sleep(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

}  // namespace

TmuxSession::TmuxSession(const std::string& dir, const std::string& command, int cols, int rows) {
  static std::atomic<int> counter{0};
  socket_ = "kxcv-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
  Tmux("-f /dev/null new-session -d -s t -x " + std::to_string(cols) + " -y " + std::to_string(rows) +
       " -c " + Quote(dir) + " " + Quote("TERM=xterm-256color; export TERM; " + command + "; sleep 30"));
}

TmuxSession::~TmuxSession() { Tmux("kill-server"); }

std::string TmuxSession::Tmux(const std::string& args) const {
  return Run("tmux -L " + socket_ + " " + args + " 2>/dev/null");
}

std::string TmuxSession::Capture(bool escapes) const {
  return Tmux(escapes ? "capture-pane -p -e -t t" : "capture-pane -p -t t");
}

bool TmuxSession::WaitFor(const std::function<bool(const std::string&)>& done, std::string& screen,
                          double seconds) const {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  do {
    screen = Capture();
    if (done(screen)) return true;
    Sleep(0.05);
  } while (std::chrono::steady_clock::now() < end);
  return false;
}

bool TmuxSession::WaitForText(const std::string& text, std::string& screen, double seconds) const {
  return WaitFor([&](const std::string& s) { return s.find(text) != std::string::npos; }, screen, seconds);
}

void TmuxSession::SendKeys(const std::string& keys) const { Tmux("send-keys -t t " + keys); }

void TmuxSession::Resize(int cols, int rows) const {
  Tmux("resize-window -t t -x " + std::to_string(cols) + " -y " + std::to_string(rows));
}

void TmuxSession::PipeOutput(const std::string& path) const {
  Tmux("pipe-pane -O -t t " + Quote("cat >> " + Quote(path)));
}

std::string TmuxSession::Format(const std::string& format) const {
  std::string out = Tmux("display-message -p -t t '" + format + "'");
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

std::string TmuxSession::PaneModes() const {
  std::string tty = Tmux("display-message -p -t t '#{pane_tty}'");
  while (!tty.empty() && tty.back() == '\n') tty.pop_back();
  return Run("stty -a -F " + Quote(tty));
}

bool WaitForFile(const std::string& path, double seconds) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  do {
    std::error_code ec;
    if (std::filesystem::file_size(path, ec) > 0 && !ec) return true;
    Sleep(0.05);
  } while (std::chrono::steady_clock::now() < end);
  return false;
}
