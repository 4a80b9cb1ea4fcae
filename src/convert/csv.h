// CSV lines through the edit sequence: one entry per line, every field in
// double quotes, no quote inside a field.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// The output line under construction: at most 1024 characters of field
// text and the quotes and commas around it; empty between lines.
struct CsvLineBuffer {
  std::array<char, 1028> text{};
  size_t length = 0;
};
extern CsvLineBuffer CsvLine;

void ClearCsvLine();

// Takes the next field of `line` from `pos` (advanced) into `field`, a
// 49-byte field slot, cut to 48 bytes. 0, or -1 with the form-error box
// shown.
int ParseCsvField(const char* line, size_t& pos, char* field);
// Reads channel 1 into the record: 0 an entry, 1 end of file, -1 form error.
int ReadCsvEntry();
// 0 appended; -1 refused (the line would exceed 1024 characters of
// text), CsvLine unchanged.
int AddCsvField(std::string_view text);
// Writes CsvLine with its line end to the slot: 0 and CsvLine emptied, or
// -1 with CsvLine kept.
int FlushCsvLine(int slot);
// Writes the record as one line to channel 2; 0, or -1.
int WriteCsvEntry();
