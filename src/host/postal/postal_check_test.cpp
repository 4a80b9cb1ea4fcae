#include "host/postal/postal_check.h"

#include <gtest/gtest.h>

#include "host/postal/postal_fixture.h"

namespace host {
namespace {

struct Case {
  const char* post;
  const char* address;
  PostalVerdict verdict;
  const char* expected;  // Changed: the new code; Doubtful: a part of the message
};

TEST(PostalCheck, FillsInKeepsAndDoubts) {
  PostalFixture f = MakePostalFixture();
  using V = PostalVerdict;
  const Case cases[] = {
      // Old codes and none, made seven digits where the address tells one.
      {"150", "東京都渋谷区渋谷2-15-1", V::Changed, "150-0002"},
      {"150-23", "東京都渋谷区渋谷二丁目", V::Changed, "150-0002"},
      {"", "渋谷区神宮前１－２", V::Changed, "150-0001"},
      {"  ", "渋谷区千駄ケ谷3", V::Changed, "151-0051"},
      {"〒１５０", "東京都　渋谷区　渋谷", V::Changed, "150-0002"},
      {"", "〒150 東京都渋谷区渋谷", V::Changed, "150-0002"},  // the old code in the address
      // Without the prefecture, the town tells the two Fuchu apart.
      {"", "府中市宮西町1-1", V::Changed, "183-0022"},
      {"", "府中市元町", V::Changed, "726-0003"},
      // A ward of a designated city, with or without its city; the old code
      // picks one of the two codes of a town.
      {"001", "札幌市北区北十条西3", V::Changed, "001-0010"},
      {"060", "北区北十条西6", V::Changed, "060-0810"},
      {"", "北海道札幌市北区北十条西", V::Doubtful, "2 candidates: 001-0010"},
      // Kyoto's streets and directions before the town.
      {"", "京都市中京区河原町通三条上る恵比須町", V::Changed, "604-8005"},
      {"604", "京都府京都市中京区寺町通御池上ル上本能寺前町488", V::Changed, "604-0925"},
      // A town without towns: its one code; a county left out.
      {"", "東京都小笠原村父島", V::Changed, "100-2100"},
      {"061", "北海道当別町", V::Changed, "061-3700"},
      // Seven digits in any form, fitting the address: kept as written.
      {"150-0002", "東京都渋谷区渋谷", V::Kept, ""},
      {"〒１５００００２", "渋谷区渋谷", V::Kept, ""},
      {"150 0002", "渋谷区渋谷", V::Kept, ""},
      {"150-8310", "渋谷区渋谷2-1", V::Kept, ""},       // a business's code in its town
      {"163-0401", "新宿区西新宿2-1-1", V::Kept, ""},   // a floor of a building there
      {"150-0000", "渋谷区恵比寿", V::Kept, ""},        // a town the table lacks
      {"150-0002", "", V::Kept, ""},
      {"", "", V::Kept, ""},
      // Doubts: left as they are.
      {"150-0002", "東京都府中市宮西町", V::Doubtful, "150-0002 does not fit \"東京都府中市宮西町\" (1 candidate: 183-0022"},
      {"150-0002", "広島県府中市元町", V::Doubtful, "does not fit"},
      {"999-9999", "渋谷区渋谷", V::Doubtful, "999-9999 is no postal code of the table (1 candidate: 150-0002"},
      {"", "府中市", V::Doubtful, "no unique code for \"府中市\""},
      {"", "東京都府中市", V::Doubtful, "the address names no town the table has; 1 candidate: 183-0000"},
      {"", "東京都渋谷区恵比寿4", V::Doubtful, "no town the table has"},
      {"", "大阪府大阪市北区梅田", V::Doubtful, "no place of the table matches the address"},
      {"160", "東京都渋谷区渋谷", V::Doubtful, "none begins with 160; 1 candidate: 150-0002"},
      {"150", "", V::Doubtful, "no code for 150: the entry has no address"},
      {"不明", "渋谷区渋谷", V::Doubtful, "\"不明\" is no postal code"},
      {"15-0002", "渋谷区渋谷", V::Doubtful, "is no postal code"},
  };
  for (const Case& c : cases) {
    PostalCheck check = CheckPostalCode(*f.index, c.post, c.address);
    SCOPED_TRACE(std::string(c.post) + " / " + c.address + ": " + check.message);
    EXPECT_EQ(check.verdict, c.verdict);
    if (c.verdict == V::Changed) {
      EXPECT_EQ(check.post, c.expected);
    } else if (c.verdict == V::Doubtful) {
      EXPECT_NE(check.message.find(c.expected), std::string::npos);
    } else {
      EXPECT_EQ(check.message, "");
    }
  }
}

TEST(PostalCheck, TellsTheChangeAsTheIssueShowsIt) {
  PostalFixture f = MakePostalFixture();
  EXPECT_EQ(CheckPostalCode(*f.index, "150-23", "東京都渋谷区渋谷2").message, "150-23 -> 150-0002 (東京都渋谷区渋谷)");
  EXPECT_EQ(CheckPostalCode(*f.index, "", "府中市元町").message, "(none) -> 726-0003 (広島県府中市元町)");
}

TEST(PostalCheck, AnAddressCutInsideACharacter) {
  PostalFixture f = MakePostalFixture();
  // What a 48-byte field keeps of an address: the last character's first
  // byte, read as U+FFFD.
  PostalCheck check = CheckPostalCode(*f.index, "150", "東京都渋谷区渋谷二丁目二十一番一号渋谷ヒカリエ\xEF\xBF\xBD");
  EXPECT_EQ(check.post, "150-0002");
  check = CheckPostalCode(*f.index, "", "大阪府\xEF\xBF\xBD");
  EXPECT_EQ(check.message.find("\xEF\xBF\xBD"), std::string::npos) << check.message;
}

TEST(PostalTable, RefusesDamage) {
  std::string bytes = WritePostalTable({{1500002, "東京都", "渋谷区", "渋谷", false}}, "d");
  std::string error;
  ASSERT_TRUE(LoadPostalTable(bytes, error));
  for (size_t cut : {size_t{0}, size_t{7}, size_t{20}, bytes.size() - 1}) {
    error.clear();
    EXPECT_FALSE(LoadPostalTable(bytes.substr(0, cut), error)) << cut;
    EXPECT_FALSE(error.empty());
  }
  std::string wrongCity = bytes;
  wrongCity[wrongCity.size() - 6] = '\x7F';  // the place's city number
  EXPECT_FALSE(LoadPostalTable(wrongCity, error));
  EXPECT_FALSE(LoadPostalTable(bytes + "x", error));
}

}  // namespace
}  // namespace host
