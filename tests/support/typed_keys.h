// For unit tests of the screens that wait for keys: each key goes into the
// BIOS buffer when the program asks for one and none waits (so discarding
// typed-ahead keys never eats one), clicks are counted, and a call that
// asks for more keys than were typed ends with KeysRanOut instead of
// waiting for ever.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "pc98/keyboard_bios.h"
#include "pc98/memory.h"
#include "pc98/system_port.h"

struct KeysRanOut {};

class TypedKeys {
 public:
  TypedKeys() {
    pc98::SetNoMoreKeysHook([] { throw KeysRanOut{}; });
    pc98::SetBuzzerHook([this](bool on) { clicks_ += on; });
  }
  ~TypedKeys() {
    pc98::SetKeyWaitHook(nullptr);
    pc98::SetNoMoreKeysHook(nullptr);
    pc98::SetBuzzerHook(nullptr);
  }
  TypedKeys(const TypedKeys&) = delete;
  TypedKeys& operator=(const TypedKeys&) = delete;

  void Type(std::vector<uint16_t> keys) {
    pending_ = std::move(keys);
    next_ = 0;
    pc98::SetKeyWaitHook([this] {
      if (next_ < pending_.size()) pc98::PushKey(pending_[next_++]);
      return pc98::KeyWaiting();
    });
  }
  void Type(std::initializer_list<uint16_t> keys) { Type(std::vector<uint16_t>(keys)); }
  int Clicks() const { return clicks_; }
  // Keys typed and not yet read.
  size_t Left() const { return pc98::Peek(0, kKeyCount) + (pending_.size() - next_); }

 private:
  static constexpr uint16_t kKeyCount = 0x0528;  // keys in the BIOS buffer
  std::vector<uint16_t> pending_;
  size_t next_ = 0;
  int clicks_ = 0;
};
