#include "support/x_desktop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

Display* Dpy(void* d) { return static_cast<Display*>(d); }

bool OnPath(const std::string& program) {
  return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// A window already gone (kxcv ended) is no failure of the test's own.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

unsigned long PidOf(Display* d, Window w) {
  Atom pidAtom = XInternAtom(d, "_NET_WM_PID", True);
  if (pidAtom == None) return 0;
  Atom type;
  int format;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  unsigned long pid = 0;
  if (XGetWindowProperty(d, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after, &data) ==
          Success &&
      data && items == 1 && format == 32)
    pid = *reinterpret_cast<unsigned long*>(data);
  if (data) XFree(data);
  return pid;
}

}  // namespace

bool HaveXTools() { return OnPath("Xvfb") && OnPath("xdotool"); }

XDesktop::XDesktop(int width, int height) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    error_ = "no pipe";
    return;
  }
  server_ = fork();
  if (server_ == 0) {
    int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    dup2(fds[1], 3);  // -displayfd: Xvfb writes the number it took there
    std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", screen.c_str(), "-nolisten", "tcp", "-noreset",
           static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < end && poll(&p, 1, 1000) >= 0) {
    char c;
    if (!(p.revents & (POLLIN | POLLHUP))) continue;
    if (read(fds[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  close(fds[0]);
  if (number.empty()) {
    error_ = "Xvfb did not start";
    return;
  }
  name_ = ":" + number;
  XSetErrorHandler(IgnoreErrors);
  display_ = XOpenDisplay(name_.c_str());
  if (!display_) error_ = "cannot connect to Xvfb on " + name_;
}

XDesktop::~XDesktop() {
  if (display_) XCloseDisplay(Dpy(display_));
  if (server_ > 0) {
    kill(server_, SIGTERM);
    waitpid(server_, nullptr, 0);
  }
}

void XDesktop::Pause() const { std::this_thread::sleep_for(std::chrono::milliseconds(50)); }

unsigned long XDesktop::WaitForWindow(pid_t pid, double seconds) const {
  if (!display_) return 0;
  Display* d = Dpy(display_);
  for (int i = 0; i < static_cast<int>(seconds * 20); ++i) {
    Window root = DefaultRootWindow(d), parent = 0, *children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (XQueryTree(d, root, &root, &parent, &children, &count)) {
      for (unsigned int k = 0; k < count && !found; ++k) {
        XWindowAttributes a;
        if (PidOf(d, children[k]) == static_cast<unsigned long>(pid) && XGetWindowAttributes(d, children[k], &a) &&
            a.map_state == IsViewable)
          found = children[k];
      }
      if (children) XFree(children);
    }
    if (found) return found;
    Pause();
  }
  return 0;
}

RgbImage XDesktop::Shot(unsigned long window) const {
  RgbImage shot;
  if (!display_) return shot;
  Display* d = Dpy(display_);
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, window, &a) || a.map_state != IsViewable) return shot;
  XImage* image = XGetImage(d, window, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height),
                            AllPlanes, ZPixmap);
  if (!image) return shot;
  // A channel of the pixel by its mask, as 8 bits.
  auto channel = [](unsigned long pixel, unsigned long mask) {
    int shift = 0;
    while (mask && !(mask & 1)) mask >>= 1, ++shift;
    unsigned long value = (pixel >> shift) & mask;
    return static_cast<uint8_t>(mask ? value * 255 / mask : 0);
  };
  shot.width = a.width;
  shot.height = a.height;
  shot.rgb.resize(static_cast<size_t>(a.width) * a.height * 3);
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      unsigned long pixel = XGetPixel(image, x, y);
      size_t i = (static_cast<size_t>(y) * a.width + x) * 3;
      shot.rgb[i] = channel(pixel, image->red_mask);
      shot.rgb[i + 1] = channel(pixel, image->green_mask);
      shot.rgb[i + 2] = channel(pixel, image->blue_mask);
    }
  }
  XDestroyImage(image);
  return shot;
}

std::string XDesktop::Title(unsigned long window) const {
  if (!display_) return {};
  Display* d = Dpy(display_);
  Atom name = XInternAtom(d, "_NET_WM_NAME", False), utf8 = XInternAtom(d, "UTF8_STRING", False);
  Atom type;
  int format;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  std::string title;
  if (XGetWindowProperty(d, window, name, 0, 1024, False, utf8, &type, &format, &items, &after, &data) == Success &&
      data)
    title.assign(reinterpret_cast<char*>(data), items);
  if (data) XFree(data);
  return title;
}

void XDesktop::RequestClose(unsigned long window) const {
  if (!display_) return;
  Display* d = Dpy(display_);
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(d, window, False, NoEventMask, &e);
  XFlush(d);
}

bool XDesktop::Xdotool(const std::string& args) const {
  return std::system(("DISPLAY=" + name_ + " xdotool " + args + " >/dev/null 2>&1").c_str()) == 0;
}
