// For unit tests: keys typed as a person types them, one each time the
// program waits for a key and none is there, so that the program's own
// discarding of typed-ahead keys never eats one; what the screen showed at
// each of those waits; actions run between keys; and the key clicks heard.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "pc98/display.h"
#include "pc98/keyboard_bios.h"
#include "pc98/memory.h"
#include "pc98/system_port.h"

// The text screen and cursor as the program left them when it asked for a key.
struct ScreenAtWait {
  std::array<uint16_t, 2000> codes{};
  std::array<uint8_t, 2000> attrs{};
  uint16_t cursorOffset = 0;
  bool cursorShown = false;

  static int Cell(int col, int row) { return (row - 1) * 80 + (col - 1); }
  uint16_t Code(int col, int row) const { return codes[Cell(col, row)]; }
  uint8_t Attr(int col, int row) const { return attrs[Cell(col, row)]; }
  // The single-byte characters of n cells from (col, row).
  std::string Text(int col, int row, int n) const {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>(Code(col + i, row) & 0xFF);
    return s;
  }
  // The row of the cursor's cell.
  int CursorRow() const { return cursorOffset / 160 + 1; }
  int CursorCol() const { return cursorOffset % 160 / 2 + 1; }

  static ScreenAtWait Take() {
    ScreenAtWait s;
    for (uint16_t i = 0; i < 2000; ++i) {
      s.codes[i] = pc98::PeekWord(pc98::kTextCodeSegment, static_cast<uint16_t>(i * 2));
      s.attrs[i] = pc98::Peek(pc98::kTextAttrSegment, static_cast<uint16_t>(i * 2));
    }
    s.cursorOffset = pc98::Display().cursorOffset;
    s.cursorShown = pc98::Display().cursorShown;
    return s;
  }
};

// The key word of a printable ASCII character on the PC-9801 keyboard:
// its key's scan code and the character; 0 for one it has no key for.
inline uint16_t AsciiKey(char c) {
  static const char* const kRows[] = {"1234567890-^\\", "qwertyuiop@[", "asdfghjkl;:]", "zxcvbnm,./"};
  static const uint8_t kFirstScan[] = {0x01, 0x10, 0x1D, 0x29};
  char plain = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  if (c == '_') return 0x335F;
  if (c == ' ') return 0x3420;
  for (int r = 0; r < 4; ++r)
    for (int i = 0; kRows[r][i]; ++i)
      if (kRows[r][i] == plain)
        return static_cast<uint16_t>((kFirstScan[r] + i) << 8 | static_cast<uint8_t>(c));
  return 0;
}

// Thrown where the program asks for more keys than the script holds, when
// the script says so: a call that should have ended does not wait for ever.
struct KeysRanOut {};

class ScriptedKeys {
 public:
  // When the keys run out: ESC for every further wait (up to a few
  // hundred, so that a program that ends on ESC can end), or KeysRanOut.
  enum class WhenOut { Escape, Throw };

  explicit ScriptedKeys(WhenOut whenOut = WhenOut::Escape) : whenOut_(whenOut) {
    pc98::SetKeyWaitHook([this] { return Next(); });
    pc98::SetNoMoreKeysHook([] { throw KeysRanOut{}; });
    pc98::SetBuzzerHook([this](bool on) { clicks_ += on; });
  }
  ~ScriptedKeys() {
    pc98::SetKeyWaitHook(nullptr);
    pc98::SetNoMoreKeysHook(nullptr);
    pc98::SetBuzzerHook(nullptr);
  }
  ScriptedKeys(const ScriptedKeys&) = delete;
  ScriptedKeys& operator=(const ScriptedKeys&) = delete;

  ScriptedKeys& Key(uint16_t word) {
    steps_.push_back({word, nullptr, nullptr});
    return *this;
  }
  ScriptedKeys& Keys(const std::vector<uint16_t>& words) {
    for (uint16_t word : words) Key(word);
    return *this;
  }
  ScriptedKeys& Keys(std::initializer_list<uint16_t> words) { return Keys(std::vector<uint16_t>(words)); }
  ScriptedKeys& Type(std::string_view ascii) {
    for (char c : ascii) {
      uint16_t word = AsciiKey(c);
      EXPECT_NE(word, 0) << "no key for " << c;
      Key(word);
    }
    return *this;
  }
  // Runs at the next wait, before that wait's key goes in.
  ScriptedKeys& Do(std::function<void()> action) {
    steps_.push_back({0, std::move(action), nullptr});
    return *this;
  }
  // Lets the program poll on without a key until `ready` holds (at most
  // a few thousand polls), for what changes without a key press.
  ScriptedKeys& WaitUntil(std::function<bool()> ready) {
    steps_.push_back({0, nullptr, std::move(ready)});
    return *this;
  }

  // The screen at each wait that took a key of the script, in order.
  const std::vector<ScreenAtWait>& Waits() const { return waits_; }
  const ScreenAtWait& Wait(size_t i) const { return waits_.at(i); }
  // Whether the program asked for more keys than the script held.
  bool RanOut() const { return extra_ > 0; }
  bool AllTaken() const { return next_ == steps_.size(); }
  // The key clicks (buzzer sounds) heard so far.
  int Clicks() const { return clicks_; }
  // Keys typed and not yet read: in the BIOS buffer, and still in the script.
  size_t Left() const {
    size_t left = pc98::Peek(0, kKeyCount);
    for (size_t i = next_; i < steps_.size(); ++i) left += !steps_[i].action && !steps_[i].ready;
    return left;
  }

 private:
  struct Step {
    uint16_t key;
    std::function<void()> action;
    std::function<bool()> ready;
  };

  bool Next() {
    while (next_ < steps_.size()) {
      Step& s = steps_[next_];
      if (s.action) {
        s.action();
        ++next_;
        continue;
      }
      if (s.ready) {
        if (s.ready() || ++polls_ > kMaxPolls) {
          EXPECT_LE(polls_, kMaxPolls) << "the screen never got ready";
          polls_ = 0;
          ++next_;
          continue;
        }
        // No key: the program polls again, after a pause like the host's.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return true;
      }
      waits_.push_back(ScreenAtWait::Take());
      ++next_;
      pc98::PushKey(s.key);
      return true;
    }
    ++extra_;
    if (whenOut_ == WhenOut::Throw) return false;  // no key can come: KeysRanOut
    if (extra_ > kMaxExtra) std::abort();  // the program does not end on ESC
    pc98::PushKey(0x001B);
    return true;
  }

  static constexpr int kMaxPolls = 5000;
  static constexpr int kMaxExtra = 200;
  static constexpr uint16_t kKeyCount = 0x0528;  // keys in the BIOS buffer
  WhenOut whenOut_;
  std::vector<Step> steps_;
  size_t next_ = 0;
  int polls_ = 0;
  int extra_ = 0;
  int clicks_ = 0;
  std::vector<ScreenAtWait> waits_;
};
