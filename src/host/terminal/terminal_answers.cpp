#include "host/terminal/terminal_answers.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>

namespace host {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Hex pairs as text; empty when they are not hex pairs.
std::string FromHex(std::string_view hex) {
  std::string text;
  if (hex.size() % 2) return {};
  for (size_t i = 0; i < hex.size(); i += 2) {
    int high = HexDigit(hex[i]), low = HexDigit(hex[i + 1]);
    if (high < 0 || low < 0) return {};
    text += static_cast<char>(high * 16 + low);
  }
  return text;
}

// XTGETTCAP's answer for `colors`: ESC P 1 + r NAME = VALUE ESC \, both in hex.
int CapabilityColours(std::string_view answers) {
  for (size_t at = answers.find("\x1bP1+r"); at != std::string_view::npos; at = answers.find("\x1bP1+r", at + 1)) {
    std::string_view rest = answers.substr(at + 5);
    size_t end = rest.find("\x1b\\");
    if (end == std::string_view::npos) return 0;
    std::string_view body = rest.substr(0, end);
    size_t equals = body.find('=');
    if (equals == std::string_view::npos || FromHex(body.substr(0, equals)) != "colors") continue;
    std::string value = FromHex(body.substr(equals + 1));
    int colours = 0;
    auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), colours);
    if (ec == std::errc() && ptr == value.data() + value.size() && colours > 0) return colours;
  }
  return 0;
}

}  // namespace

std::string AskTerminal(int in, int out, std::string_view queries, int ms) {
  using Clock = std::chrono::steady_clock;
  std::string all = std::string(queries) + "\x1b[c";
  if (::write(out, all.data(), all.size()) != static_cast<ssize_t>(all.size())) return {};
  std::string answer;
  auto end = Clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count());
    if (left <= 0) return {};
    pollfd fd{in, POLLIN, 0};
    if (poll(&fd, 1, left) <= 0 || !(fd.revents & POLLIN)) return {};
    char c;
    if (::read(in, &c, 1) != 1) return {};
    answer += c;
    // The device attributes are ESC [ ? digits and semicolons, then c.
    if (c == 'c' && answer.find("\x1b[?") != std::string::npos) return answer;
    if (answer.size() > 1024) return {};
  }
}

int AnsweredColours(std::string_view answers) {
  int colours = CapabilityColours(answers);
  if (answers.find("\x1b]4;255;rgb:") != std::string_view::npos) colours = std::max(colours, 256);
  return colours;
}

}  // namespace host
