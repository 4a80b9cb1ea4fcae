// kxcv in a real terminal: a detached tmux session on a private server.
#pragma once

#include <functional>
#include <string>

class TmuxSession {
 public:
  // Starts `command` (run by sh in `dir`) in a pane of cols x rows.
  TmuxSession(const std::string& dir, const std::string& command, int cols, int rows);
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // The pane's text, one line per row; with `escapes`, its colours too.
  std::string Capture(bool escapes = false) const;
  // Waits up to `seconds` until the capture satisfies `done`; the last
  // capture is left in `screen`.
  bool WaitFor(const std::function<bool(const std::string&)>& done, std::string& screen,
               double seconds = 10) const;
  bool WaitForText(const std::string& text, std::string& screen, double seconds = 10) const;
  void SendKeys(const std::string& keys) const;  // tmux key names, e.g. "q" or "Escape"
  void Resize(int cols, int rows) const;
  // `stty -a` of the pane's terminal now, seen from outside.
  std::string PaneModes() const;
  // Appends every byte the pane's programs write from now on to `path`.
  void PipeOutput(const std::string& path) const;
  // A tmux format of the pane, such as "#{keypad_flag}", without its line end.
  std::string Format(const std::string& format) const;

 private:
  std::string Tmux(const std::string& args) const;
  std::string socket_;
};

// Waits up to `seconds` for the file to exist and be non-empty.
bool WaitForFile(const std::string& path, double seconds = 10);
