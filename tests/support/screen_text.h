// The cells of an @text: or @attrs: snapshot, addressed as the program
// does: column 1 to 80, row 1 to 25.
#pragma once

#include <string>
#include <vector>

struct ScreenText {
  // Each row as its cells' texts; the right half of a double-byte
  // character is an empty cell.
  std::vector<std::vector<std::string>> rows;
  // `count` cells from (col, row), joined.
  std::string At(int col, int row, int count) const;
};
ScreenText ParseTextSnapshot(const std::string& text);

struct ScreenAttrs {
  std::vector<std::vector<int>> rows;
  int At(int col, int row) const { return rows.at(row - 1).at(col - 1); }
};
ScreenAttrs ParseAttrsSnapshot(const std::string& text);

// Lines of text without their trailing blanks.
std::vector<std::string> TrimmedLines(const std::string& text);
