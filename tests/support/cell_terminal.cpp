#include "support/cell_terminal.h"

#include <algorithm>
#include <cwchar>
#include <sstream>

CellTerminal::CellTerminal(int cols, int rows) : cols_(cols), rows_(rows), cells_(cols * rows) {}

void CellTerminal::Feed(const std::string& bytes) {
  size_t i = 0;
  while (i < bytes.size()) {
    unsigned char b = static_cast<unsigned char>(bytes[i]);
    if (b == 0x1B && i + 1 < bytes.size()) {
      char kind = bytes[i + 1];
      if (kind == '[') {
        size_t end = i + 2;
        while (end < bytes.size() && static_cast<unsigned char>(bytes[end]) >= 0x20 &&
               static_cast<unsigned char>(bytes[end]) <= 0x3F)
          ++end;
        if (end >= bytes.size()) return;
        Csi(bytes.substr(i + 2, end - i - 2), bytes[end]);
        i = end + 1;
      } else if (kind == 'P' || kind == ']' || kind == '_') {  // a control string, to ST or BEL
        size_t end = i + 2;
        while (end < bytes.size() && bytes[end] != '\a' && !(bytes[end] == 0x1B && end + 1 < bytes.size() &&
                                                             bytes[end + 1] == '\\'))
          ++end;
        i = end + (end < bytes.size() && bytes[end] == '\a' ? 1 : 2);
      } else if (kind == '(' || kind == ')') {
        i += 3;
      } else {
        i += 2;
      }
      continue;
    }
    if (b == '\r') {
      col_ = 0;
      ++i;
      continue;
    }
    if (b < 0x20) {
      ++i;
      continue;
    }
    size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    Put(bytes.substr(i, n));
    i += n;
  }
}

void CellTerminal::Csi(const std::string& params, char final) {
  if (!params.empty() && (params[0] == '?' || params[0] == '>' || params.back() == ' ')) return;
  std::vector<int> p;
  std::stringstream in(params);
  for (std::string s; std::getline(in, s, ';');) p.push_back(s.empty() ? 0 : std::stoi(s));
  if (final == 'H') {
    row_ = (p.size() > 0 && p[0] > 0 ? p[0] : 1) - 1;
    col_ = (p.size() > 1 && p[1] > 0 ? p[1] : 1) - 1;
    return;
  }
  if (final != 'm') return;
  if (p.empty()) p.push_back(0);
  for (size_t k = 0; k < p.size(); ++k) {
    int n = p[k];
    if (n == 0) pen_ = CellPen{};
    else if (n == 1) pen_.bold = true;
    else if (n == 22) pen_.bold = false;
    else if (n == 7) pen_.reverse = true;
    else if (n == 27) pen_.reverse = false;
    else if (n >= 30 && n <= 37) pen_.fg = n - 30;
    else if (n >= 40 && n <= 47) pen_.bg = n - 40;
    else if (n >= 90 && n <= 97) pen_.fg = n - 90 + 8;
    else if (n >= 100 && n <= 107) pen_.bg = n - 100 + 8;
    else if (n == 39) pen_.fg = -1, pen_.fgRgb = -1;
    else if (n == 49) pen_.bg = -1, pen_.bgRgb = -1;
    else if ((n == 38 || n == 48) && k + 2 < p.size() && p[k + 1] == 5) {
      (n == 38 ? pen_.fg : pen_.bg) = p[k + 2];
      k += 2;
    } else if ((n == 38 || n == 48) && k + 4 < p.size() && p[k + 1] == 2) {
      (n == 38 ? pen_.fg : pen_.bg) = -1;
      (n == 38 ? pen_.fgRgb : pen_.bgRgb) = p[k + 2] << 16 | p[k + 3] << 8 | p[k + 4];
      k += 4;
    }
  }
}

void CellTerminal::Put(const std::string& character) {
  std::mbstate_t state{};
  wchar_t wc = 0;
  std::mbrtowc(&wc, character.data(), character.size(), &state);
  int width = ::wcwidth(wc) == 2 ? 2 : 1;
  if (row_ < 0 || row_ >= rows_ || col_ < 0 || col_ >= cols_) return;
  cells_[row_ * cols_ + col_] = {character, pen_, true};
  if (width == 2 && col_ + 1 < cols_) cells_[row_ * cols_ + col_ + 1] = {"", pen_, true};
  col_ = std::min(col_ + width, cols_ - 1);
}

bool IsTerminalGrey(int index, int rgb) {
  if (index < 0) return rgb >= 0 && (rgb >> 16) == (rgb >> 8 & 0xFF) && (rgb >> 8 & 0xFF) == (rgb & 0xFF);
  if (index == 0 || index == 7 || index == 8 || index == 15 || index >= 232) return true;
  if (index < 16) return false;
  int i = index - 16;
  return i / 36 == i / 6 % 6 && i / 6 % 6 == i % 6;
}
