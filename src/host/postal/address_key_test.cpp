#include "host/postal/address_key.h"

#include <gtest/gtest.h>

namespace host {
namespace {

TEST(AddressKey, OnePlaceWrittenTwoWaysHasOneKey) {
  struct Case {
    const char* a;
    const char* b;
  };
  const Case cases[] = {
      {"東京都 渋谷区　渋谷", "東京都渋谷区渋谷"},
      {"渋谷２－１５－１", "渋谷2-15-1"},
      {"北二十九条西", "北29条西"},
      {"西一〇一", "西101"},
      {"百二十", "120"},
      {"十日町", "10日町"},
      {"霞ヶ関", "霞ケ関"},
      {"自由が丘", "自由ヶ丘"},
      {"丸の内", "丸ノ内"},
      {"ﾋﾞﾙ", "ビル"},
      {"ＡＢＣｄ", "ABCD"},
      {"二ー三", "2-3"},
      {"渋谷\xEF\xBF\xBD", "渋谷"},
  };
  for (const Case& c : cases) EXPECT_EQ(AddressKey(c.a), AddressKey(c.b)) << c.a << " / " << c.b;
}

TEST(AddressKey, KeepsWhatTellsPlacesApart) {
  EXPECT_NE(AddressKey("北十条西"), AddressKey("北十一条西"));
  EXPECT_NE(AddressKey("渋谷"), AddressKey("渋川"));
  // A long-vowel mark in a name is not a dash.
  EXPECT_EQ(AddressKey("センター"), "センター");
}

}  // namespace
}  // namespace host
