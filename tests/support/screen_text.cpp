#include "support/screen_text.h"

#include <sstream>

namespace {

// Full-width characters take two cells: CJK and the full-width forms
// (half-width katakana, FF61 on, take one).
bool TwoCells(char32_t c) { return (c >= 0x3000 && c < 0xFF00) || (c >= 0xFF01 && c <= 0xFF60); }

}  // namespace

std::string ScreenText::At(int col, int row, int count) const {
  std::string out;
  const auto& cells = rows.at(row - 1);
  for (int c = col; c < col + count && c <= static_cast<int>(cells.size()); ++c) out += cells[c - 1];
  return out;
}

ScreenText ParseTextSnapshot(const std::string& text) {
  ScreenText screen;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> cells;
    for (size_t i = 0; i < line.size();) {
      unsigned char b = static_cast<unsigned char>(line[i]);
      size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
      char32_t c = n == 1 ? b : b & (0x3F >> (n - 1));
      for (size_t k = 1; k < n && i + k < line.size(); ++k) c = (c << 6) | (line[i + k] & 0x3F);
      cells.push_back(line.substr(i, n));
      if (TwoCells(c)) cells.emplace_back();
      i += n;
    }
    screen.rows.push_back(std::move(cells));
  }
  return screen;
}

ScreenAttrs ParseAttrsSnapshot(const std::string& text) {
  ScreenAttrs attrs;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::vector<int> row;
    std::istringstream cells(line);
    for (std::string hex; cells >> hex;) row.push_back(std::stoi(hex, nullptr, 16));
    attrs.rows.push_back(std::move(row));
  }
  return attrs;
}

std::vector<std::string> TrimmedLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}
