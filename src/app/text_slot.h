// Fixed text slots: N bytes hold at most N - 1 characters and a NUL. Text
// that does not fit is cut at the slot's end, never written past it.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

template <size_t N>
using TextSlot = std::array<char, N>;

template <size_t N>
std::string_view Text(const TextSlot<N>& slot) {
  const char* end = std::find(slot.begin(), slot.end(), '\0');
  return std::string_view(slot.data(), static_cast<size_t>(end - slot.begin()));
}

template <size_t N>
void SetText(TextSlot<N>& slot, std::string_view text) {
  size_t n = std::min(text.size(), N - 1);
  std::copy_n(text.begin(), n, slot.begin());
  std::fill(slot.begin() + n, slot.end(), '\0');
}
