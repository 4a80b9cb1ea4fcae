#include "host/csv/csv_rows.h"

#include <csv.h>

#include <algorithm>

namespace host {
namespace {

struct Collector {
  std::string_view bytes;
  std::vector<size_t> lineStarts;  // offset of each line's first byte
  size_t pos = 0;                  // the byte libcsv is reading
  size_t fieldStart = 0;
  CsvRow row;
  CsvRows out;

  int LineOf(size_t offset) const {
    // A field that follows a line end begins on the next line.
    while (offset < bytes.size() && (bytes[offset] == '\r' || bytes[offset] == '\n')) ++offset;
    return static_cast<int>(std::upper_bound(lineStarts.begin(), lineStarts.end(), offset) -
                            lineStarts.begin());
  }
};

void OnField(void* text, size_t length, void* data) {
  auto* c = static_cast<Collector*>(data);
  c->row.push_back({std::string(static_cast<const char*>(text), length), c->LineOf(c->fieldStart)});
  c->fieldStart = c->pos + 1;
}

void OnRowEnd(int, void* data) {
  auto* c = static_cast<Collector*>(data);
  if (!c->row.empty()) c->out.rows.push_back(std::move(c->row));
  c->row.clear();
  c->fieldStart = c->pos + 1;
}

int NoBlanks(unsigned char) { return 0; }

}  // namespace

CsvRows ReadCsvRows(std::string_view bytes, bool blanksAroundFields) {
  Collector c;
  c.bytes = bytes;
  c.lineStarts.push_back(0);
  for (size_t i = 0; i < bytes.size(); ++i)
    if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')))
      c.lineStarts.push_back(i + 1);
  csv_parser parser;
  csv_init(&parser, CSV_APPEND_NULL);
  if (!blanksAroundFields) csv_set_space_func(&parser, NoBlanks);
  // One byte at a time, so that each field knows where it began.
  for (c.pos = 0; c.pos < bytes.size(); ++c.pos)
    csv_parse(&parser, bytes.data() + c.pos, 1, OnField, OnRowEnd, &c);
  c.pos = bytes.size();
  size_t quoteStart = c.fieldStart;
  // Lenient while reading, as spreadsheets are; strict at the end only, where
  // libcsv then fails on exactly one thing: a quoted field still open.
  csv_set_opts(&parser, CSV_APPEND_NULL | CSV_STRICT | CSV_STRICT_FINI);
  if (csv_fini(&parser, OnField, OnRowEnd, &c) != 0) {
    c.out.openQuoteLine = c.LineOf(quoteStart);
    csv_set_opts(&parser, CSV_APPEND_NULL);
    csv_fini(&parser, OnField, OnRowEnd, &c);
  }
  csv_free(&parser);
  return std::move(c.out);
}

std::string QuotedCsvField(std::string_view text) {
  std::string out(text.size() * 2 + 2, '\0');
  out.resize(csv_write(out.data(), out.size(), text.data(), text.size()));
  return out;
}

CsvRow ReadProgramReaderLine(std::string_view line) {
  CsvRows read = ReadCsvRows(line, true);
  return read.rows.empty() ? CsvRow{} : std::move(read.rows[0]);
}

}  // namespace host
