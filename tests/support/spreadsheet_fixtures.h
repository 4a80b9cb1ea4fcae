// The spreadsheet's exports of a real address book, kept beside the clone
// in ../shared/fixtures/spreadsheet (read-only there; never copied in).
// Header-only: the path is the test program's KXCV_SPREADSHEET_FIXTURES.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

inline const std::string kSpreadsheetFixtures = KXCV_SPREADSHEET_FIXTURES;

// The fixture's bytes; a fixture that cannot be read fails the test with
// where it was looked for, and gives nothing.
inline std::string ReadSpreadsheetFixture(const std::string& name) {
  std::string path = kSpreadsheetFixtures + "/" + name;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    ADD_FAILURE() << "no fixture " << path << ": these tests need shared/ checked out beside the clone, as ../shared";
    return {};
  }
  std::string bytes;
  char buffer[65536];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.append(buffer, n);
  std::fclose(f);
  return bytes;
}
