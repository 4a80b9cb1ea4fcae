#include "host/postal/postal_file.h"

#include <gtest/gtest.h>

#include "host/postal/postal_fixture.h"
#include "pc98/charset.h"

namespace host {
namespace {

std::string Sjis(const std::string& utf8) { return *pc98::Utf8ToSjis(utf8); }

std::string Field(const std::string& utf8) {
  std::string f = Sjis(utf8);
  f.resize(48, ' ');
  return f + "\r\n";
}

const std::string kSeparator = ";-----------------------------------------------\r\n";

std::string DataEntry(const std::string& post, const std::string& address) {
  return kSeparator + Field("ﾔﾏﾀﾞ") + Field("山田") + Field(post) + Field("03-1234") + Field("") + Field(address) +
         Field("");
}

TEST(PostalFile, AddressDataKeepsEveryOtherByte) {
  PostalFixture f = MakePostalFixture();
  std::string before = DataEntry("150", "東京都渋谷区渋谷2-15-1") + DataEntry("", "府中市") +
                       DataEntry("", "府中市元町1") + "ADDRES_DAT_END:\r\n\x1A" + "after the end";
  PostalRun run = FillPostalCodes(before, "KXmadd.DAT", *f.index, nullptr);
  ASSERT_EQ(run.error, "");
  std::string after = DataEntry("150-0002", "東京都渋谷区渋谷2-15-1") + DataEntry("", "府中市") +
                      DataEntry("726-0003", "府中市元町1") + "ADDRES_DAT_END:\r\n\x1A" + "after the end";
  EXPECT_EQ(run.bytes, after);
  EXPECT_EQ(run.entries, 3);
  EXPECT_EQ(run.changed, 2);
  EXPECT_EQ(run.doubtful, 1);
  ASSERT_EQ(run.messages.size(), 3u);
  EXPECT_EQ(run.messages[0], "KXmadd.DAT: entry 1: 150 -> 150-0002 (東京都渋谷区渋谷)");
  EXPECT_EQ(run.messages[1].rfind("KXmadd.DAT: entry 2: no unique code for \"府中市\" (", 0), 0u);
  EXPECT_NE(run.messages[1].find("2 candidates: 183-0000 東京都府中市, 726-0000 広島県府中市"), std::string::npos);
  EXPECT_EQ(PostalSummary(run, "KXmadd.DAT"), "KXmadd.DAT: 3 entries: 2 changed, 0 kept, 1 doubtful");
}

TEST(PostalFile, AddressDataLinesAsShortAsTheirText) {
  PostalFixture f = MakePostalFixture();
  // Lines without padding, LF only, no end line: kept so.
  std::string before = ";\n山田\nﾔﾏﾀﾞ\n150\n\n\n" + Sjis("渋谷区渋谷") + "\n\n";
  PostalRun run = FillPostalCodes(before, "x.DAT", *f.index, nullptr);
  EXPECT_EQ(run.bytes, ";\n山田\nﾔﾏﾀﾞ\n150-0002\n\n\n" + Sjis("渋谷区渋谷") + "\n\n");
}

TEST(PostalFile, AddressDataCutInsideAnEntryWritesNothing) {
  PostalFixture f = MakePostalFixture();
  std::string whole = DataEntry("150", "渋谷区渋谷");
  std::string cut = whole + whole.substr(0, whole.size() - 3 * 50);
  PostalRun run = FillPostalCodes(cut, "KXmadd.DAT", *f.index, nullptr);
  EXPECT_EQ(run.error, "KXmadd.DAT: line 9: the file ends inside an entry; nothing was written");
}

TEST(PostalFile, ProgramCsvChangesOnlyThePostField) {
  PostalFixture f = MakePostalFixture();
  auto line = [](const std::string& post, const std::string& address, const std::string& tail) {
    return Sjis("\"ﾔﾏﾀﾞ\",\"山田\",\"" + post + "\",\"03\",\"\",\"" + address + "\",\"note\"" + tail);
  };
  std::string before = line("150", "渋谷区渋谷", "\r\n") + "\r\n" + line("", "府中市元町", "\n") +
                       // not as the program writes it: blanks around the commas
                       Sjis("\"a\" , \"b\" , \"\" , \"\" , \"\" , \"渋谷区神宮前\" , \"\"\r\n") +
                       line("150-0002", "渋谷区渋谷", "") + "\x1A";
  // What the CSV reader gives for a line written otherwise: here only
  // quoted fields with blanks between them.
  ProgramLineReader reader = [](std::string_view text) {
    CsvRow row;
    for (size_t at = 0; (at = text.find('"', at)) != std::string_view::npos;) {
      size_t end = text.find('"', at + 1);
      row.push_back({std::string(text.substr(at + 1, end - at - 1)), 0});
      at = end + 1;
    }
    return row;
  };
  PostalRun run = FillPostalCodes(before, "KXmadd.K3", *f.index, reader);
  std::string after = line("150-0002", "渋谷区渋谷", "\r\n") + "\r\n" + line("726-0003", "府中市元町", "\n") +
                      Sjis("\"a\",\"b\",\"150-0001\",\"\",\"\",\"渋谷区神宮前\",\"\"\r\n") +
                      line("150-0002", "渋谷区渋谷", "") + "\x1A";
  EXPECT_EQ(run.bytes, after);
  EXPECT_EQ(run.entries, 4);
  EXPECT_EQ(run.changed, 3);
  EXPECT_EQ(run.kept, 1);
  // A line of two fields has no Post to fill.
  run = FillPostalCodes("\"a\",\"b\"\r\n", "short.K3", *f.index, nullptr);
  EXPECT_EQ(run.bytes, "\"a\",\"b\"\r\n");
  EXPECT_EQ(run.kept, 1);
}

}  // namespace
}  // namespace host
