// What kxcv asks the terminal at the start, where its environment and
// description leave a question open, and what the answers tell: its
// device attributes (sixel graphics, pixel_detection.h) and how many
// colours it has.
#pragma once

#include <string>
#include <string_view>

namespace host {

// XTGETTCAP for the `colors` capability, and the palette query for colour
// 255: a terminal shows so that it has more colours than its description
// may say (xterm with TERM=xterm has 256).
inline constexpr char kColourQueries[] = "\x1bP+q636F6C6F7273\x1b\\\x1b]4;255;?\x1b\\";

// Writes `queries`, then the primary device-attributes query, to `out` and
// reads from `in` (in raw mode) for at most `ms` milliseconds, up to the
// end of the device-attributes answer: a terminal answers in order, so by
// then the answers to `queries` have come or never will, and a terminal
// that knows none of them costs no wait. Everything read; empty when the
// device attributes did not come in time.
std::string AskTerminal(int in, int out, std::string_view queries, int ms);

// The colours the answers tell of: XTGETTCAP's `colors`, at least 256
// where colour 255 was reported; 0 when neither was answered.
int AnsweredColours(std::string_view answers);

}  // namespace host
