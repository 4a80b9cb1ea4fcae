#include "host/csv/csv_export.h"

#include <gtest/gtest.h>

#include "pc98/charset.h"

namespace host {
namespace {

std::string Sjis(std::string_view utf8) { return pc98::Utf8ToSjis(utf8).value(); }

TEST(CsvExport, EveryFieldQuotedCrLf) {
  const struct {
    const char* name;
    std::string program;  // as UTF-8
    bool header, bom;
    std::string csv;
  } cases[] = {
      {"plain", "\"山田\",\"\",\"a,b\"\r\n", false, false, "\"山田\",\"\",\"a,b\"\r\n"},
      {"blanks around the program's fields", "\"a\" , \"b\"\r\n", false, false, "\"a\",\"b\"\r\n"},
      {"a quote the program wrote unchanged", "\"say \"hi\"\",\"b\"\r\n", false, false,
       "\"say \"\"hi\"\"\",\"b\"\r\n"},
      {"unquoted empty fields", "\"a\",,\"c\"\r\n", false, false, "\"a\",\"\",\"c\"\r\n"},
      {"commas inside", "\"a,b\",\"c\"\r\n", false, false, "\"a,b\",\"c\"\r\n"},
      {"LF lines and 1Ah ends the file", "\"a\"\n\n\"b\"\r\n\x1A\"c\"\r\n", false, false,
       "\"a\"\r\n\"b\"\r\n"},
      {"rows padded", "\"a\",\"b\"\r\n\"c\"\r\n", false, false, "\"a\",\"b\"\r\n\"c\",\"\"\r\n"},
      {"BOM", "\"a\"\r\n", false, true, "\xEF\xBB\xBF\"a\"\r\n"},
      {"header", "\"ﾔﾏﾀﾞ\",\"山田\",\"1\",\"2\",\"3\",\"4\",\"5\"\r\n", true, false,
       "\"Read\",\"Name\",\"Post\",\"Tel1\",\"Tel2\",\"Addr\",\"Note\"\r\n"
       "\"ﾔﾏﾀﾞ\",\"山田\",\"1\",\"2\",\"3\",\"4\",\"5\"\r\n"},
      {"empty", "", false, false, ""},
      {"empty with header and BOM", "", true, true,
       "\xEF\xBB\xBF\"Read\",\"Name\",\"Post\",\"Tel1\",\"Tel2\",\"Addr\",\"Note\"\r\n"},
  };
  for (const auto& c : cases) {
    ExportResult r = ExportCsvText(Sjis(c.program), "in.K3", c.header, c.bom);
    EXPECT_EQ(r.text, c.csv) << c.name;
    EXPECT_TRUE(r.messages.empty()) << c.name;
  }
}

TEST(CsvExport, FieldsOfAKnownCountSettleQuotesBesideCommas) {
  std::string line = "\"a\",\"say \"hi\", \"there\"\",\"c\"\r\n";
  EXPECT_EQ(ExportCsvText(line, "in.K3", false, false, 3).text,
            "\"a\",\"say \"\"hi\"\", \"\"there\"\"\",\"c\"\r\n");
  // Without the count the blanks beside the comma make it a separator, so
  // the line no longer reads as three fields.
  EXPECT_NE(ExportCsvText(line, "in.K3", false, false).text,
            ExportCsvText(line, "in.K3", false, false, 3).text);
}

TEST(CsvExport, ABrokenCharacterBecomesAReplacementAndIsSaid) {
  // The program cuts a field at 48 bytes, even inside a double-byte character.
  std::string program = "\"x\"\r\n\"" + Sjis("東") + "\x8B\",\"y\"\r\n";
  ExportResult r = ExportCsvText(program, "in.K3", false, false);
  EXPECT_EQ(r.text, "\"x\",\"\"\r\n\"東\xEF\xBF\xBD\",\"y\"\r\n");
  EXPECT_EQ(r.messages,
            std::vector<std::string>{"in.K3:2:1: 1 byte that is no Shift-JIS character, written as U+FFFD"});
}

TEST(CsvExport, DefaultName) {
  EXPECT_EQ(DefaultExportName("KXmadd.DAT"), "KXmadd.utf8.csv");
  EXPECT_EQ(DefaultExportName("dir/KXmadd.K3"), "dir/KXmadd.utf8.csv");
  EXPECT_EQ(DefaultExportName("book"), "book.utf8.csv");
}

}  // namespace
}  // namespace host
