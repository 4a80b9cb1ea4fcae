/*
 * Checks how ReadCsvRows splits bytes into fields, which line it gives for each, and how
 * QuotedCsvField writes one back. Texts and Lines reduce the result to nested vectors that can be
 * compared in one step. Most cases read with blanks counted as data; one test reads with blanks
 * around fields ignored, and another leaves a quote open.
 */
#include "host/csv/csv_rows.h"

#include <gtest/gtest.h>

namespace host {
namespace {

struct RowsCase {
  const char* name;
  std::string_view bytes;
  std::vector<std::vector<std::string>> fields;
  std::vector<std::vector<int>> lines;  // each field's first line; empty: not checked
};

// Keeps the row shape, so a missing or extra field shows as a difference and not just changed
// text.
std::vector<std::vector<std::string>> Texts(const CsvRows& rows) {
  std::vector<std::vector<std::string>> out;
  for (const CsvRow& row : rows.rows) {
    out.emplace_back();
    for (const CsvField& f : row) out.back().push_back(f.text);
  }
  return out;
}

std::vector<std::vector<int>> Lines(const CsvRows& rows) {
  std::vector<std::vector<int>> out;
  for (const CsvRow& row : rows.rows) {
    out.emplace_back();
    for (const CsvField& f : row) out.back().push_back(f.line);
  }
  return out;
}

TEST(CsvRows, Rfc4180Forms) {
  const RowsCase cases[] = {
      {"bare", "a,b,c\n", {{"a", "b", "c"}}, {{1, 1, 1}}},
      {"quoted", "\"a\",\"b\"\r\n", {{"a", "b"}}, {{1, 1}}},
      {"doubled quote", "\"say \"\"hi\"\"\",x\n", {{"say \"hi\"", "x"}}, {}},
      {"comma inside", "\"a,b\",c\n", {{"a,b", "c"}}, {}},
      {"line break inside", "\"a\r\nb\",c\nd\n", {{"a\r\nb", "c"}, {"d"}}, {{1, 2}, {3}}},
      {"empty fields", ",,\n", {{"", "", ""}}, {}},
      {"empty quoted", "\"\",x\n", {{"", "x"}}, {}},
      {"no final line end", "a,b\nc,d", {{"a", "b"}, {"c", "d"}}, {{1, 1}, {2, 2}}},
      {"CR LF lines", "a\r\nb\r\nc\r\n", {{"a"}, {"b"}, {"c"}}, {{1}, {2}, {3}}},
      {"short rows stay short", "a,b,c\nd\n", {{"a", "b", "c"}, {"d"}}, {}},
      {"blanks count", " a , \"b\"\n", {{" a ", " \"b\""}}, {}},
      {"empty line holds no row", "a\n\nb\n", {{"a"}, {"b"}}, {{1}, {3}}},
      {"shift-jis bytes pass", "\"\x93\x8C\x8B\x9E\",\x83\x5C\n", {{"\x93\x8C\x8B\x9E", "\x83\x5C"}}, {}},
      {"empty file", "", {}, {}},
  };
  for (const RowsCase& c : cases) {
    CsvRows rows = ReadCsvRows(c.bytes, false);
    EXPECT_EQ(Texts(rows), c.fields) << c.name;
    if (!c.lines.empty()) {
      EXPECT_EQ(Lines(rows), c.lines) << c.name;
    }
    // Guards against false alarms: input that ends without a line end is not an open quote.
    EXPECT_EQ(rows.openQuoteLine, 0) << c.name;
  }
}

TEST(CsvRows, BlanksAroundFieldsAsTheProgramReadsThem) {
  // Covers a space before and after a comma and a tab before one; with `true` none of them reaches
  // the text.
  CsvRows rows = ReadCsvRows("\"a\" , \"b\"\t,\"c\"\r\n", true);
  EXPECT_EQ(Texts(rows), (std::vector<std::vector<std::string>>{{"a", "b", "c"}}));
}

TEST(CsvRows, AQuoteThatNeverClosesIsReportedWithItsLine) {
  // The quote before d takes in the line end and the e after it, yet the line reported is 2, where
  // the field began.
  CsvRows rows = ReadCsvRows("a,b\nc,\"d\ne\n", false);
  EXPECT_EQ(rows.openQuoteLine, 2);
  // A closing quote at the very end is no open quote.
  EXPECT_EQ(ReadCsvRows("a,\"b\"", false).openQuoteLine, 0);
}

TEST(CsvRows, QuotedFieldsAsRfc4180WritesThem) {
  // An empty field still gets its two quotes, and a line break passes through unchanged inside
  // them.
  EXPECT_EQ(QuotedCsvField(""), "\"\"");
  EXPECT_EQ(QuotedCsvField("a,b"), "\"a,b\"");
  EXPECT_EQ(QuotedCsvField("say \"hi\""), "\"say \"\"hi\"\"\"");
  EXPECT_EQ(QuotedCsvField("a\r\nb"), "\"a\r\nb\"");
}

}  // namespace
}  // namespace host
