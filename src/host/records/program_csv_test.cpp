#include "host/records/program_csv.h"

#include <gtest/gtest.h>

namespace host {
namespace {

TEST(ProgramCsv, AddressDataToldFromCsv) {
  EXPECT_TRUE(LooksLikeAddressData(";-----\r\n"));
  EXPECT_TRUE(LooksLikeAddressData("ADDRES_DAT_END:\r\n"));
  EXPECT_FALSE(LooksLikeAddressData("\"a\",\"b\"\r\n"));
  EXPECT_FALSE(LooksLikeAddressData(""));
}

TEST(ProgramCsv, WrittenLinesSplitAtQuotedCommasOnly) {
  std::vector<CsvRow> rows = ProgramCsvRows("\"a,b\",\"c\"\r\n\r\n\"x\"\x1A\"y\"\r\n", 0, nullptr);
  ASSERT_EQ(rows.size(), 2u);
  ASSERT_EQ(rows[0].size(), 2u);
  EXPECT_EQ(rows[0][0].text, "a,b");
  EXPECT_EQ(rows[1][0].text, "x");
  EXPECT_EQ(rows[1][0].line, 3);
}

}  // namespace
}  // namespace host
