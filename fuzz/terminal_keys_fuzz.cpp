// The terminal's input bytes: decoded whole, and fed in pieces to the
// terminal input as a terminal would send them. The first byte chooses the
// erase character and where the pieces are cut.
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "host/terminal/terminal_input.h"
#include "host/terminal/terminal_keys.h"
#include "msdos/console.h"
#include "pc98/display.h"
#include "pc98/keyboard_bios.h"
#include "pc98/memory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  host::KeyDecoderModes modes;
  modes.erase = (data[0] & 1) ? 0x08 : 0x7F;
  size_t piece = 1 + (data[0] >> 1) % 16;
  std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

  // Whole: what is left without a timeout begins a sequence; after it,
  // nothing is left.
  std::vector<host::TypedKey> keys;
  size_t used = host::DecodeTerminalKeys(bytes, false, modes, keys);
  if (used > bytes.size()) std::abort();
  size_t rest = host::DecodeTerminalKeys(bytes.substr(used), true, modes, keys);
  if (rest != bytes.size() - used) std::abort();
  for (const host::TypedKey& key : keys)
    if (key.bell && (!key.words.empty() || !key.consoleText.empty())) std::abort();

  // In pieces, each a millisecond after the last, then typed out.
  pc98::ResetMemory();
  pc98::ResetDisplay();
  msdos::ResetConsole();
  pc98::ResetKeyboard();
  host::TerminalInput input(modes);
  auto now = host::TerminalInput::Clock::time_point{} + std::chrono::hours(1);
  for (size_t at = 0; at < bytes.size(); at += piece) {
    input.Add(bytes.substr(at, piece), now);
    now += std::chrono::milliseconds(1);
    for (int i = 0; i < 8 && input.TypeNext(now, nullptr); ++i) {
    }
  }
  now += std::chrono::milliseconds(host::kEscapeTimeoutMs);
  for (size_t typed = 0; input.TypeNext(now, nullptr); ++typed)
    if (typed > bytes.size() + 1) std::abort();
  if (input.WaitMs(now, 100) != 100) std::abort();
  return 0;
}
