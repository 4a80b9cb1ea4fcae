/*
 * Checks the import from source bytes to the program's Shift-JIS CSV, and the exact messages for
 * input that is changed or refused. Import calls ImportCsvText under the fixed name in.csv, which
 * is why the expected messages begin with it. Program builds the wanted CSV in UTF-8, and Sjis
 * converts it where a case goes beyond ASCII. No test touches the disk.
 */
#include "host/csv/csv_import.h"

#include <gtest/gtest.h>

#include "pc98/charset.h"

namespace host {
namespace {

// Throws when a character has no Shift-JIS form, so expected text cannot silently turn out empty.
std::string Sjis(std::string_view utf8) { return pc98::Utf8ToSjis(utf8).value(); }

// The program's CSV of these rows, as UTF-8: every row seven fields.
std::string Program(std::vector<std::vector<std::string>> rows) {
  std::string text;
  for (auto& row : rows) {
    // Fills short rows with empty fields, so a case lists just the columns it cares about: {"d"}
    // becomes "d" and six times "".
    row.resize(kProgramColumns);
    for (size_t i = 0; i < row.size(); ++i) text += (i ? ",\"" : "\"") + row[i] + "\"";
    text += "\r\n";
  }
  return text;
}

// The defaults are those of a plain run: encoding detected, no header dropped, nothing replaced.
ImportResult Import(std::string_view bytes, CsvEncoding encoding = CsvEncoding::Auto,
                    bool header = false, bool replace = false) {
  return ImportCsvText(bytes, "in.csv", encoding, header, replace);
}

// `header` comes last with a default, so only the case that drops a header has to name it.
struct ImportCase {
  const char* name;
  std::string source;   // UTF-8 unless the case says otherwise
  std::string program;  // the program's CSV, as UTF-8
  bool header = false;
};

TEST(CsvImport, WritesTheProgramsForm) {
  const ImportCase cases[] = {
      {"bare fields", "山田,太郎\n", Program({{"山田", "太郎"}})},
      {"quoted and bare", "\"山田\",太郎\r\n", Program({{"山田", "太郎"}})},
      {"embedded comma", "\"東京都,港区\",x\n", Program({{"東京都,港区", "x"}})},
      {"short rows padded to seven", "a,b,c\nd\n,e\n",
       Program({{"a", "b", "c"}, {"d"}, {"", "e"}})},
      {"empty first and last columns", ",東京,\n", Program({{"", "東京", ""}})},
      {"no final line end", "a\nb", Program({{"a"}, {"b"}})},
      {"BOM", "\xEF\xBB\xBF" "東京,x\n", Program({{"東京", "x"}})},
      {"BOM and plain ASCII", "\xEF\xBB\xBF" "a\n", Program({{"a"}})},
      {"header dropped", "Read,Name\nﾔﾏﾀﾞ,山田\n", Program({{"ﾔﾏﾀﾞ", "山田"}}), true},
      {"blanks are data", " a , b \n", Program({{" a ", " b "}})},
  };
  for (const ImportCase& c : cases) {
    ImportResult r = Import(c.source, CsvEncoding::Auto, c.header);
    EXPECT_FALSE(r.refused) << c.name;
    EXPECT_EQ(r.text, Sjis(c.program)) << c.name;
    // The first message is added to the failure text, guarded because messages[0] on an empty
    // vector is undefined.
    EXPECT_TRUE(r.messages.empty()) << c.name << ": " << (r.messages.empty() ? "" : r.messages[0]);
  }
}

TEST(CsvImport, EncodingDetectedOrForced) {
  std::string utf8 = "東京,ｱ\n";
  std::string sjis = Sjis(utf8);
  std::string want = Sjis(Program({{"東京", "ｱ"}}));
  EXPECT_EQ(Import(utf8).text, want);
  // The first byte of 東 in Shift-JIS is 93h, which cannot begin a UTF-8 sequence, so detection
  // falls back to Cp932.
  EXPECT_EQ(Import(sjis).text, want);
  EXPECT_EQ(Import(utf8, CsvEncoding::Utf8).text, want);
  EXPECT_EQ(Import(sjis, CsvEncoding::Cp932).text, want);
  // Shift-JIS read as UTF-8 is refused, with the place.
  ImportResult r = Import(sjis, CsvEncoding::Utf8);
  EXPECT_TRUE(r.refused);
  EXPECT_EQ(r.text, "");
  ASSERT_FALSE(r.messages.empty());
  // The eleven characters are the place alone; the wording after it is left open here.
  EXPECT_EQ(r.messages[0].substr(0, 11), "in.csv:1:1:");
  // The summary comes last, after the message that gives the place.
  EXPECT_NE(r.messages.back().find("not UTF-8 text; nothing written"), std::string::npos);
}

TEST(CsvImport, CharactersWithoutShiftJisRefuseWithLineAndColumn) {
  std::string source = "a,b\n\"x\ny\",東京😀,c\n";
  ImportResult r = Import(source);
  EXPECT_TRUE(r.refused);
  EXPECT_EQ(r.text, "");
  EXPECT_EQ(r.messages, (std::vector<std::string>{
                            "in.csv:2:1: a line break, which the program's CSV cannot hold, written as a space",
                            "in.csv:3:2: 😀 (U+1F600) has no Shift-JIS form",
                            "in.csv: 1 character has no Shift-JIS form; nothing written "
                            "(--csv-replace writes 〓 instead)",
                        }));
  // With replacement allowed the same source passes. The line break is still told, so two messages
  // remain and the summary is gone.
  r = Import(source, CsvEncoding::Auto, false, true);
  EXPECT_FALSE(r.refused);
  EXPECT_EQ(r.text, Sjis(Program({{"a", "b"}, {"x y", "東京〓", "c"}})));
  ASSERT_EQ(r.messages.size(), 2u);
  EXPECT_EQ(r.messages[1], "in.csv:3:2: 😀 (U+1F600) has no Shift-JIS form, written as 〓");
}

TEST(CsvImport, NothingToImportIsRefused) {
  // No bytes, only empty lines, and a BOM with nothing behind it all come to zero rows.
  for (std::string_view source : {"", "\n\r\n", "\xEF\xBB\xBF"}) {
    ImportResult r = Import(source);
    EXPECT_TRUE(r.refused);
    EXPECT_EQ(r.messages, std::vector<std::string>{"in.csv: no entries; nothing written"});
  }
  // A file that is only a header has no entries left once the header is dropped.
  EXPECT_TRUE(Import("Read,Name\n", CsvEncoding::Auto, true).refused);
}

TEST(CsvImport, AnOpenQuoteIsRefused) {
  ImportResult r = Import("a\n\"b,c\nd\n");
  EXPECT_TRUE(r.refused);
  EXPECT_EQ(r.messages, std::vector<std::string>{"in.csv:2: a quoted field has no closing quote; nothing written"});
}

TEST(CsvImport, ColumnsPastTheSeventhAreLeftOutAndSaid) {
  // The first row is two columns too wide and the second fits; both must come out with seven
  // fields, with one message for the file.
  ImportResult r = Import("1,2,3,4,5,6,7,8,9\n1,2,3,4,5,6,7\n");
  EXPECT_FALSE(r.refused);
  EXPECT_EQ(r.text, Program({{"1", "2", "3", "4", "5", "6", "7"}, {"1", "2", "3", "4", "5", "6", "7"}}));
  EXPECT_EQ(r.messages, std::vector<std::string>{
                            "in.csv:1:8: the program reads 7 columns; columns 8 to 9 are not written"});
  // Empty columns past the seventh lose nothing and say nothing.
  r = Import("1,2,3,4,5,6,7,,\n");
  // The source row has nine fields, the last two empty.
  EXPECT_EQ(r.text, Program({{"1", "2", "3", "4", "5", "6", "7"}}));
  EXPECT_TRUE(r.messages.empty());
}

}  // namespace
}  // namespace host
