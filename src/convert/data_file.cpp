#include "convert/data_file.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "convert/channels.h"

int16_t PieceCount = 0;

int ReadDataEntry() {
  LineBuffer line;
  size_t length = 0;
  if (ReadLine(line, 1, length) != 0) return 1;
  // Any other line is the separator, whatever it holds.
  if (std::string_view(line.data(), length).starts_with(kEndLine)) return 1;
  for (auto& field : App.Record.fields) {
    if (ReadLine(line, 1, length) != 0) return -1;
    // A line longer than a field (not written by this program) keeps its
    // first 48 bytes, so the field never holds more than its slot.
    length = TrimmedLength(line.data(), std::min(length, kFieldBytes));
    std::memcpy(field.data(), line.data(), length);
    field[length] = '\0';
  }
  return 0;
}

int WriteDataEntry() {
  if (WriteLine(kSeparatorLine, 2) != 0) return -1;
  for (auto& field : App.Record.fields)
    if (WriteLine(field.data(), 2) != 0) return -1;
  ++PieceCount;
  return 0;
}

size_t TrimmedLength(const char* text, size_t length) {
  // Eight spaces at a time first: field lines are padded out to 48 bytes.
  while (length >= 8 && std::memcmp(text + length - 8, "        ", 8) == 0) length -= 8;
  while (length > 0 && (text[length - 1] == ' ' || text[length - 1] == '\r' || text[length - 1] == '\n'))
    --length;
  return length;
}

void TrimTrailing(char* text) { text[TrimmedLength(text, std::strlen(text))] = '\0'; }

void NumberedName(NameSlot& name, int piece) {
  std::string numbered(Text(name));
  size_t dot = numbered.rfind('.');
  if (dot == std::string::npos) {
    numbered += ".000";
  } else {
    numbered.resize(dot + 1);
    numbered += "000";
  }
  for (size_t i = numbered.size(); i > numbered.size() - 3; --i, piece /= 10)
    numbered[i - 1] = static_cast<char>('0' + piece % 10);
  // A cut name could name some other file; an empty one names none, so the
  // next piece cannot be created and the run fails plainly.
  SetText(name, numbered.size() < sizeof(NameSlot) ? std::string_view(numbered) : std::string_view());
}

int PieceNumber(std::string_view name) {
  size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || name.size() - dot != 4) return 0;
  int number = 0;
  for (char c : name.substr(dot + 1)) {
    if (c < '0' || c > '9') return 0;
    number = number * 10 + (c - '0');
  }
  return number;
}
