// A field of a CSV file with the line it begins on, for reports a user can
// find in an editor.
#pragma once

#include <string>
#include <vector>

namespace host {

struct CsvField {
  std::string text;  // the field's bytes, quotes and "" undone
  int line = 0;      // 1 for the file's first line
};
using CsvRow = std::vector<CsvField>;

}  // namespace host
