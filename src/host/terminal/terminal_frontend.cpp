// The terminal display: ncursesw sets the terminal's modes; the screen is
// written as changed cells only (terminal_frame.cpp), or as the image's
// changed rows in a pixel mode (pixel_painter.cpp), and the keys are read
// as bytes and decoded here (terminal_keys.cpp).
#include <ncurses.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <optional>
#include <thread>
#include <vector>

#include "host/picture/compositor.h"
#include "host/keys/script_feeder.h"
#include "host/picture/shown_state.h"
#include "host/terminal/cell_symbols.h"
#include "host/terminal/plane_glyphs.h"
#include "host/terminal/terminal_caps.h"
#include "host/terminal/pixel_detection.h"
#include "host/terminal/pixel_painter.h"
#include "host/terminal/terminal_answers.h"
#include "host/terminal/terminal_frame.h"
#include "host/terminal/terminal_frontend.h"
#include "host/terminal/terminal_input.h"
#include "pc98/display.h"
#include "pc98/keyboard_bios.h"

extern char** environ;

namespace host {
namespace {

constexpr int kCols = 80, kRows = 25;
// How long the terminal has to answer the queries at the start.
constexpr int kAnswerMs = 100;
// The keypad in application mode, so that its keys are told from the
// digits, where the terminal's description does not say how.
constexpr char kKeypadOn[] = "\x1b[?1h\x1b=";
constexpr char kKeypadOff[] = "\x1b[?1l\x1b>";
// What every way out writes first: the plain pen. The cursor's shape is
// the terminal's own unless the program's cursor changed it.
constexpr char kResetPen[] = "\x1b[0m";

volatile sig_atomic_t gResized = 0;
void OnResize(int) { gResized = 1; }
volatile sig_atomic_t gContinued = 0;
void OnContinue(int) { gContinued = 1; }

// What the signal handlers need to put the terminal back: plain data, set
// up before the handlers are installed.
struct Restore {
  bool active = false;
  termios modes{};
  char sequence[128] = {};
  size_t length = 0;
  // The description's reset of the cursor's shape, written first once the
  // program's cursor has set one.
  volatile sig_atomic_t shapeSet = 0;
  char shapeReset[32] = {};
  size_t shapeResetLength = 0;
  // The program's own: entered again when it is continued after a stop.
  termios programModes{};
  char enter[64] = {};
  size_t enterLength = 0;
};
Restore gRestore;

void WriteAll(const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(STDOUT_FILENO, data, size);
    if (n < 0 && errno == EINTR) continue;  // a resize or continue signal
    if (n <= 0) return;
    data += n;
    size -= static_cast<size_t>(n);
  }
}

// Async-signal-safe: write(2) and tcsetattr(3) only.
void RestoreTerminalNow() {
  if (!gRestore.active) return;
  gRestore.active = false;
  if (gRestore.shapeSet) WriteAll(gRestore.shapeReset, gRestore.shapeResetLength);
  WriteAll(gRestore.sequence, gRestore.length);
  tcsetattr(STDIN_FILENO, TCSANOW, &gRestore.modes);
}

void RestoreAtExit() { RestoreTerminalNow(); }

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

void OnSignal(int sig) {
  RestoreTerminalNow();
  signal(sig, SIG_DFL);
  raise(sig);
}

// CTRL+Z (or kill -TSTP): the terminal as it was while stopped, the
// program's modes again once continued; the continue handler asks for a
// full repaint.
void OnStop(int sig) {
  int saved = errno;
  bool wasActive = gRestore.active;
  // The shell may have the terminal back already (it saw the rest of the
  // job stop): the modes are put back all the same, not stopped for.
  struct sigaction ignore {}, before {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGTTOU, &ignore, &before);
  RestoreTerminalNow();
  sigaction(SIGTTOU, &before, nullptr);
  signal(sig, SIG_DFL);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, sig);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  raise(sig);  // stops here until continued
  signal(sig, OnStop);
  if (wasActive) {
    tcsetattr(STDIN_FILENO, TCSANOW, &gRestore.programModes);
    WriteAll(gRestore.enter, gRestore.enterLength);
    gRestore.active = true;
  }
  errno = saved;
}

class TerminalFrontend : public Frontend {
 public:
  TerminalFrontend(KeyScript script, SnapshotWriter snapshots, Pixels pixels)
      : feeder_(std::move(script), std::move(snapshots)), pixelsAsked_(pixels) {}
  ~TerminalFrontend() override { Close(); }

  std::string Open() {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
      return "the terminal display needs a terminal (or use --display=headless)";
    // In symbols, the first frame needs the symbols' shapes and the font's
    // patterns: made while the terminal opens and the program starts, on a
    // thread of their own. The shapes first, as they are quick to make and
    // asked for first (the patterns only once every cell has its symbol).
    // Unless images were asked for, symbols are likely enough to start
    // before the terminal is asked; where it offers images after all, the
    // thread's few milliseconds were spent for nothing.
    if (pixelsAsked_ == Pixels::Auto || pixelsAsked_ == Pixels::Symbols) prepared_ = std::jthread([] {
      PrepareSymbols();
      PreparePlaneGlyphs();
    });
    if (!std::setlocale(LC_CTYPE, "") || std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0)
      std::setlocale(LC_CTYPE, "C.UTF-8");
    if (tcgetattr(STDIN_FILENO, &gRestore.modes) != 0) return "cannot read the terminal's modes";
    const char* term = std::getenv("TERM");
    if (!term || !*term) return "TERM is not set";
    std::string termName = term;
    screen_ = newterm(nullptr, stdout, stdin);
    if (!screen_) return "cannot open the terminal (TERM=" + termName + ")";
    const char* cup = tigetstr(const_cast<char*>("cup"));
    if (!cup || cup == reinterpret_cast<char*>(-1)) {
      endwin();
      delscreen(screen_);
      screen_ = nullptr;
      tcsetattr(STDIN_FILENO, TCSANOW, &gRestore.modes);
      return "the terminal cannot place its cursor (TERM=" + termName + ")";
    }
    raw();  // CTRL+S, CTRL+Q and CTRL+C are keys of the program
    noecho();
    nonl();
    SuspendKeyOnly();
    curs_set(0);
    refresh();
    keypadOn_ = TerminalString("smkx", kKeypadOn);
    keypadOff_ = TerminalString("rmkx", kKeypadOff);
    WriteAll(keypadOn_.data(), keypadOn_.size());
    KeyDecoderModes modes;
    modes.erase = gRestore.modes.c_cc[VERASE] == 0x08 ? 0x08 : 0x7F;
    input_ = TerminalInput(modes);
    caps_ = DetectTerminalCaps();
    cursor_ = DescribedCursor();
    // The console's fonts carry only a few of the symbols.
    if (caps_.linuxConsole) graphics_ = GraphicCells(SymbolSet::LinuxConsole);
    if (!caps_.alternateScreen) exitClear_ = TerminalString("clear", "\x1b[H\x1b[2J");
    tcgetattr(STDIN_FILENO, &gRestore.programModes);
    AskTheTerminal();
    ReadSize();
    PrepareRestore();
    for (int sig : kSignals) signal(sig, OnSignal);
    struct sigaction resize {};
    resize.sa_handler = OnResize;  // no SA_RESTART: the wait for keys ends at once
    sigemptyset(&resize.sa_mask);
    sigaction(SIGWINCH, &resize, nullptr);
    signal(SIGTSTP, OnStop);
    struct sigaction continued {};
    continued.sa_handler = OnContinue;  // no SA_RESTART either
    sigemptyset(&continued.sa_mask);
    sigaction(SIGCONT, &continued, nullptr);
    std::atexit(RestoreAtExit);
    open_ = true;  // the first presentation clears and paints everything
    return {};
  }

  bool WaitForInput() override {
    Present(false);
    if (TypeScriptKey(feeder_, *this)) return true;
    return ReadTerminal();
  }

  void Present() override { Present(false); }

  void Bell() override { WriteAll("\a", 1); }

  void Close() override {
    if (prepared_.joinable()) prepared_.join();
    if (!open_) return;
    open_ = false;
    if (pixels_) {
      std::string clear = ClearPixels(*pixels_);
      WriteAll(clear.data(), clear.size());
    }
    if (gRestore.shapeSet) WriteAll(gRestore.shapeReset, gRestore.shapeResetLength);
    WriteAll(kResetPen, sizeof kResetPen - 1);
    WriteAll(cursor_.show.data(), cursor_.show.size());
    WriteAll(keypadOff_.data(), keypadOff_.size());
    endwin();
    delscreen(screen_);
    screen_ = nullptr;
    WriteAll(exitClear_.data(), exitClear_.size());  // no alternate screen to leave
    gRestore.active = false;
    tcsetattr(STDIN_FILENO, TCSANOW, &gRestore.modes);
    for (int sig : kSignals) signal(sig, SIG_DFL);
    signal(SIGWINCH, SIG_DFL);
    signal(SIGTSTP, SIG_DFL);
    signal(SIGCONT, SIG_DFL);
  }

 private:
  static std::string TerminalString(const char* name, const char* fallback) {
    const char* s = tigetstr(const_cast<char*>(name));
    return s && s != reinterpret_cast<char*>(-1) ? s : fallback;
  }

  // The terminal's suspend key (CTRL+Z, a key the program does not use)
  // stops kxcv as it stops any job; the other signal keys stay keys.
  static void SuspendKeyOnly() {
    termios modes{};
    if (tcgetattr(STDIN_FILENO, &modes) != 0 || modes.c_cc[VSUSP] == _POSIX_VDISABLE) return;
    modes.c_lflag |= ISIG;
    modes.c_cc[VINTR] = _POSIX_VDISABLE;
    modes.c_cc[VQUIT] = _POSIX_VDISABLE;
    tcsetattr(STDIN_FILENO, TCSANOW, &modes);
  }

  // The cursor as the description shows, hides and shapes it; DECTCEM
  // where it names no way to hide it. Shapes only where it can also reset
  // them (Ss and Se), so that the cursor is left as it was found.
  static CursorForms DescribedCursor() {
    CursorForms forms;
    forms.hide = TerminalString("civis", "\x1b[?25l");
    forms.show = TerminalString("cnorm", "\x1b[?25h");
    std::string reset = TerminalString("Se", "");
    const char* set = tigetstr(const_cast<char*>("Ss"));
    if (!reset.empty() && reset.size() < sizeof gRestore.shapeReset && set && set != reinterpret_cast<char*>(-1)) {
      forms.block = tiparm(set, 1);  // blinking, as the PC-9801's
      forms.underline = tiparm(set, 3);
      std::memcpy(gRestore.shapeReset, reset.data(), reset.size());
      gRestore.shapeResetLength = reset.size();
    }
    return forms;
  }

  // The terminal is asked only what its environment and description leave
  // open: the device attributes for the pixels, its colours where it
  // describes fewer than 256. One that answers nothing costs its 100 ms at
  // the start.
  void AskTheTerminal() {
    TerminalOffer offer;
    bool pixelsOpen = false;
    if (pixelsAsked_ == Pixels::Auto) {
      offer = OfferOfEnvironment(environ);
      winsize size{};
      if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0)
        offer.sixelRoom = SixelRoom(size.ws_col, size.ws_row, size.ws_xpixel, size.ws_ypixel,
                                    (size.ws_row - kRows) / 2 + 1, (size.ws_col - kCols) / 2 + 1);
      pixelsOpen = !offer.multiplexer && !offer.kitty && !offer.iterm2 && !offer.sixel;
    }
    bool coloursOpen = AsksForColours(caps_);
    std::string answer;
    if (pixelsOpen || coloursOpen)
      answer = AskTerminal(STDIN_FILENO, STDOUT_FILENO, coloursOpen ? kColourQueries : "", kAnswerMs);
    pixels_ = ChoosePixels(pixelsAsked_, offer, answer);
    caps_ = WithAnsweredColours(caps_, AnsweredColours(answer));
    depth_ = caps_.depth;
  }

  void ReadSize() {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
      termRows_ = size.ws_row;
      termCols_ = size.ws_col;
      cells16_ = size.ws_ypixel == 16 * size.ws_row;
    } else {
      termRows_ = LINES;
      termCols_ = COLS;
    }
  }

  void PrepareRestore() {
    std::string seq = kResetPen + cursor_.show + keypadOff_ + TerminalString("rmcup", "") + exitClear_;
    gRestore.length = std::min(seq.size(), sizeof gRestore.sequence);
    std::memcpy(gRestore.sequence, seq.data(), gRestore.length);
    std::string enter = TerminalString("smcup", "") + keypadOn_ + cursor_.hide;
    gRestore.enterLength = std::min(enter.size(), sizeof gRestore.enter);
    std::memcpy(gRestore.enter, enter.data(), gRestore.enterLength);
    gRestore.active = true;
  }

  // Presents the machine's screen: only what changed since the last time,
  // everything after a resize or a stop.
  void Present(bool full) {
    if (gContinued) {
      // After a stop the screen may show anything (the shell's, or nothing):
      // the modes again (a stop that bypassed OnStop left them to the shell),
      // the size as it is now, and everything painted.
      gContinued = 0;
      tcsetattr(STDIN_FILENO, TCSANOW, &gRestore.programModes);
      WriteAll(gRestore.enter, gRestore.enterLength);
      ReadSize();
      full = true;
    }
    int rows = termRows_, cols = termCols_;
    bool fits = rows >= kRows && cols >= kCols;
    if (full || rows != rows_ || cols != cols_ || fits != fitted_) {
      rows_ = rows;
      cols_ = cols;
      fitted_ = fits;
      last_.reset();
      lastImage_.reset();
      std::string clear = kResetPen + cursor_.hide + "\x1b[2J";
      if (pixels_) clear += ClearPixels(*pixels_);
      WriteAll(clear.data(), clear.size());
      if (!fits) ShowNotice();
    }
    if (!fits) return;
    if (pixels_) return PresentPixels((rows - kRows) / 2 + 1, (cols - kCols) / 2 + 1);
    // An idle program is asked again and again: build a frame only when
    // something the screen shows has changed.
    if (last_ && shown_.Unchanged()) return;
    shown_.Keep();
    TermFrame frame = BuildFrame(pc98::Display(), graphics_);
    std::string bytes = PaintFrame(last_ ? &*last_ : nullptr, frame, (rows - kRows) / 2 + 1,
                                   (cols - kCols) / 2 + 1, depth_, cursor_);
    if (frame.cursorShown && !cursor_.block.empty()) gRestore.shapeSet = 1;
    WriteAll(bytes.data(), bytes.size());
    last_ = std::move(frame);
  }

  // The compositor's image (text, cursor and all) through the graphics
  // protocol: only when it changed, and at most every 16 ms; a change that
  // comes sooner waits for the next presentation.
  void PresentPixels(int top, int left) {
    ShownState::Clock::time_point now = ShownState::Clock::now();
    if (!shown_.PictureDue(now, false, !lastImage_)) return;
    Image image = Composite();
    std::string bytes = PaintPixels(*pixels_, lastImage_ ? &*lastImage_ : nullptr, image, top, left, cells16_);
    if (!bytes.empty()) {
      WriteAll(bytes.data(), bytes.size());
      shown_.PictureSent(now);
    }
    lastImage_ = std::move(image);
  }

  void ShowNotice() {
    const std::string lines[] = {
        "kxcv needs a terminal of at least 80 x 25 characters;",
        "this one has " + std::to_string(cols_) + " x " + std::to_string(rows_) + ". Please enlarge it."};
    std::string out;
    for (int i = 0; i < 2; ++i) {
      int row = std::max(1, rows_ / 2 + i);
      int col = std::max(1, (cols_ - static_cast<int>(lines[i].size())) / 2 + 1);
      out += "\x1b[" + std::to_string(row) + ";" + std::to_string(col) + "H" + lines[i];
    }
    WriteAll(out.data(), out.size());
  }

  // Waits at most one hand-over for the terminal's keys, then types the
  // next one (terminal_input.h). False when the terminal has gone (end of
  // input).
  bool ReadTerminal() {
    using Clock = TerminalInput::Clock;
    pollfd fd{STDIN_FILENO, POLLIN, 0};
    int ready = poll(&fd, 1, input_.WaitMs(Clock::now(), pc98::kHandOverMs));
    if (gResized) {
      gResized = 0;
      ReadSize();
      Present(true);
    }
    if (gContinued) Present(false);
    bool gone = false;
    if (ready > 0 && (fd.revents & POLLIN)) {
      char buffer[256];
      ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
      if (n > 0) input_.Add(std::string_view(buffer, static_cast<size_t>(n)), Clock::now());
      gone = n == 0;
    } else if (ready > 0 && (fd.revents & (POLLHUP | POLLERR | POLLNVAL))) {
      gone = true;
    }
    bool typed = input_.TypeNext(Clock::now(), [this] { Bell(); });
    return typed || !gone;
  }

  ScriptFeeder feeder_;
  SCREEN* screen_ = nullptr;
  bool open_ = false;
  TerminalCaps caps_;  // linuxConsole: the symbols its fonts carry
  ColourDepth depth_ = ColourDepth::Colours256;
  CursorForms cursor_;
  std::string exitClear_;  // the way out of a terminal without an alternate screen
  GraphicCells graphics_;
  std::optional<TermFrame> last_;
  ShownState shown_;
  int rows_ = 0, cols_ = 0;
  int termRows_ = 0, termCols_ = 0;
  bool fitted_ = false;
  TerminalInput input_;
  std::string keypadOn_, keypadOff_;
  Pixels pixelsAsked_;
  std::optional<PixelProtocol> pixels_;  // none: symbols
  std::optional<Image> lastImage_;
  bool cells16_ = false;  // the terminal tells cells 16 pixels high
  std::jthread prepared_;  // makes the symbols' lookups, joined at the close (or when Open fails)
};

}  // namespace

std::unique_ptr<Frontend> MakeTerminalFrontend(KeyScript script, SnapshotWriter snapshots, Pixels pixels,
                                               std::string& error) {
  auto frontend = std::make_unique<TerminalFrontend>(std::move(script), std::move(snapshots), pixels);
  error = frontend->Open();
  if (!error.empty()) return nullptr;
  return frontend;
}

}  // namespace host
