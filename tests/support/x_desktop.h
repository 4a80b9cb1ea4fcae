// A private X display for the window tests: Xvfb on a display number it
// picks itself, and what a test does there: find kxcv's window, read its
// pixels and title, send it keys (xdotool) and a close request.
#pragma once

#include <sys/types.h>

#include <string>

#include "support/png_file.h"

// Whether Xvfb and xdotool are installed.
bool HaveXTools();

class XDesktop {
 public:
  XDesktop(int width = 1920, int height = 1080);
  ~XDesktop();
  XDesktop(const XDesktop&) = delete;
  XDesktop& operator=(const XDesktop&) = delete;

  // Empty when the display runs and the test is connected to it, else why not.
  const std::string& error() const { return error_; }
  // ":N", for DISPLAY.
  const std::string& name() const { return name_; }

  // The shown top-level window of process `pid`, polled for up to
  // `seconds`; 0 when none came.
  unsigned long WaitForWindow(pid_t pid, double seconds = 30) const;
  // The window's pixels as they are now.
  RgbImage Shot(unsigned long window) const;
  // Polls Shot until `done` holds (up to `seconds`); the last shot is left
  // in `shot`.
  template <typename Done>
  bool WaitForShot(unsigned long window, Done done, RgbImage& shot, double seconds = 30) const;
  std::string Title(unsigned long window) const;
  // WM_DELETE_WINDOW, as a window manager sends it for the close button.
  void RequestClose(unsigned long window) const;
  // Runs `xdotool ARGS` on this display; false when it failed.
  bool Xdotool(const std::string& args) const;

 private:
  void Pause() const;
  pid_t server_ = -1;
  void* display_ = nullptr;  // Display*, kept out of the tests' namespace
  std::string name_, error_;
};

template <typename Done>
bool XDesktop::WaitForShot(unsigned long window, Done done, RgbImage& shot, double seconds) const {
  for (int i = 0; i < static_cast<int>(seconds * 20); ++i) {
    shot = Shot(window);
    if (shot.ok() && done(shot)) return true;
    Pause();
  }
  return false;
}
