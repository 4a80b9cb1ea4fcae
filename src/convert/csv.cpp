#include "convert/csv.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "app/app_state.h"
#include "app/message_box.h"
#include "app/message_texts.h"
#include "convert/channels.h"
#include "convert/field_slot.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

CsvLineBuffer CsvLine;

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

void SkipBlanks(const char* line, size_t& pos) {
  while (IsBlank(line[pos])) ++pos;
}

// Fills the field out with spaces after its first `length` bytes.
void PadField(char* field, size_t length) {
  std::memset(field + length, ' ', kFieldBytes - length);
  field[kFieldBytes] = '\0';
}

// Where the first '"' at or after `pos` is in a line of `length` bytes,
// `length` when there is none. Where the host has the instructions and
// the line's buffer has `readable` bytes, sixteen at a time: the bytes
// read past the line's end are never taken for its text.
size_t NextQuote(const char* line, size_t pos, size_t length, size_t readable) {
#if defined(__SSE2__)
  for (; pos < length && pos + 16 <= readable; pos += 16) {
    __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + pos));
    unsigned quotes = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('"'))));
    if (quotes != 0) return std::min(pos + static_cast<size_t>(std::countr_zero(quotes)), length);
  }
#endif
  (void)readable;
  while (pos < length && line[pos] != '"') ++pos;
  return std::min(pos, length);
}

// The next field of a line of `length` bytes (its terminator there, and
// `readable` bytes in its buffer), as ParseCsvField takes it: where its
// text starts and how many of its bytes the field keeps.
int FindField(const char* line, size_t length, size_t readable, size_t& pos, size_t& start, size_t& taken) {
  start = pos;
  taken = 0;
  if (line[pos] == ',' && line[pos + 1] == '"') {
    ++pos;  // the form this program writes: a comma, then the field's quote
  } else if (line[pos] != '"') {
    SkipBlanks(line, pos);
    if (line[pos] == ',') ++pos;
    SkipBlanks(line, pos);
    if (line[pos] == ',') return 0;  // an empty field; this comma separates it from the next one
  }
  if (line[pos] != '"') {
    MessageBox(0, 0, 0, kErrorTitle, kNotCsvText, kErrorStyle);
    return -1;
  }
  ++pos;
  start = pos;
  pos = NextQuote(line, pos, length, readable);
  taken = pos - start;
  if (line[pos] == '"') ++pos;
  if (taken > kFieldBytes) taken = kFieldBytes;
  return 0;
}

// AddCsvField of a field in its 49-byte slot: where the line has room
// for a whole slot, all 48 bytes are copied (a copy of fixed size, with
// no call), and the closing quote put after the text.
int AddSlotField(const char* field) {
  size_t length = FieldLength(field);
  if (CsvLine.length + kFieldBytes + 4 > CsvLine.text.size()) return AddCsvField(std::string_view(field, length));
  char* out = CsvLine.text.data() + CsvLine.length;
  if (CsvLine.length > 0) *out++ = ',';
  *out++ = '"';
  std::memcpy(out, field, kFieldBytes);
  out += length;
  *out++ = '"';
  *out = '\0';
  CsvLine.length = static_cast<size_t>(out - CsvLine.text.data());
  return 0;
}

}  // namespace

void ClearCsvLine() {
  CsvLine.length = 0;
  CsvLine.text[0] = '\0';
}

int ParseCsvField(const char* line, size_t& pos, char* field) {
  size_t start = 0, taken = 0;
  size_t length = std::strlen(line);
  if (FindField(line, length, length + 1, pos, start, taken) != 0) return -1;
  std::memcpy(field, line + start, taken);
  field[taken] = '\0';
  return 0;
}

int ReadCsvEntry() {
  // Static: its bytes past the line, which the field search may read, are
  // then those of earlier lines or zeros, never undefined.
  static LineBuffer line;
  size_t length = 0;
  // A failed read fails the entry (the reason is kept for the host): its
  // end of file is not the end of the input.
  if (int read = ReadLine(line, 1, length); read != 0) return read < 0 ? -1 : 1;
  size_t pos = 0;
  for (auto& field : App.Record.fields) PadField(field.data(), 0);
  for (FieldCode code : App.Sequence) {
    char* field = FieldOf(App.Record, code);
    if (!field) continue;  // Null takes no field from the line
    size_t start = 0, taken = 0;
    if (FindField(line.data(), length, line.size(), pos, start, taken) != 0) return -1;
    FillSlot(field, line.data() + start, taken, ' ', start + kFieldBytes <= line.size());
  }
  return 0;
}

int AddCsvField(std::string_view text) {
  if (text.size() + CsvLine.length > static_cast<size_t>(kLineLimit)) return -1;
  // The comma, the quotes and the terminator fit in the buffer's spare bytes.
  char* out = CsvLine.text.data() + CsvLine.length;
  if (CsvLine.length > 0) *out++ = ',';
  *out++ = '"';
  if (!text.empty()) std::memcpy(out, text.data(), text.size());
  out += text.size();
  *out++ = '"';
  *out = '\0';
  CsvLine.length = static_cast<size_t>(out - CsvLine.text.data());
  return 0;
}

int FlushCsvLine(int slot) {
  if (WriteLine(std::string_view(CsvLine.text.data(), CsvLine.length), slot) != 0) return -1;
  ClearCsvLine();
  return 0;
}

int WriteCsvEntry() {
  for (int i = 0; i < App.ColumnCount && i < kFieldCount; ++i) {
    const char* field = FieldOf(App.Record, App.Sequence[static_cast<size_t>(i)]);
    if ((field ? AddSlotField(field) : AddCsvField({})) != 0) return -1;
  }
  return FlushCsvLine(2) != 0 ? -1 : 0;
}
