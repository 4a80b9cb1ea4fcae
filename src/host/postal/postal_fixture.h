// A small table of real codes, for the tests: Tokyo's Shibuya and Fuchu,
// Hiroshima's Fuchu, Sapporo's Kita ward, a county's town, a building and
// two towns of Kyoto.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/postal/address_match.h"
#include "host/postal/postal_table_format.h"

namespace host {

struct PostalFixture {
  std::unique_ptr<PostalTable> table;
  std::unique_ptr<PostalIndex> index;
};

inline PostalFixture MakePostalFixture() {
  std::vector<PostalRow> rows = {
      {1500000, "東京都", "渋谷区", "", false},
      {1500002, "東京都", "渋谷区", "渋谷", false},
      {1500001, "東京都", "渋谷区", "神宮前", false},
      {1510051, "東京都", "渋谷区", "千駄ヶ谷", false},
      {1508310, "東京都", "渋谷区", "渋谷", true},  // a business's own code
      {1830000, "東京都", "府中市", "", false},
      {1830022, "東京都", "府中市", "宮西町", false},
      {1830011, "東京都", "府中市", "白糸台", false},
      {7260000, "広島県", "府中市", "", false},
      {7260003, "広島県", "府中市", "元町", false},
      {7260011, "広島県", "府中市", "広谷町", false},
      {10010, "北海道", "札幌市北区", "北十条西", false},
      {600810, "北海道", "札幌市北区", "北十条西", false},
      {10000, "北海道", "札幌市北区", "", false},
      {10011, "北海道", "札幌市北区", "北十一条西", false},
      {613700, "北海道", "石狩郡当別町", "", false},
      {1002100, "東京都", "小笠原村", "", false},
      {1630401, "東京都", "新宿区", "西新宿新宿三井ビル（１階）", false},
      {1600023, "東京都", "新宿区", "西新宿", false},
      {1600000, "東京都", "新宿区", "", false},
      {6040000, "京都府", "京都市中京区", "", false},
      {6048005, "京都府", "京都市中京区", "恵比須町", false},
      {6040925, "京都府", "京都市中京区", "上本能寺前町", false},
  };
  PostalFixture f;
  std::string error;
  f.table = LoadPostalTable(WritePostalTable(rows, "test 2025-09-25"), error);
  f.index = IndexPostalTable(*f.table);
  return f;
}

}  // namespace host
