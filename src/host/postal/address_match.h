// Which of Japan Post's codes an address names: its prefecture, if it has
// one, then the longest city and the longest town of that city that the
// address begins with.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/postal/postal_table.h"

namespace host {

// The table's names as keys (see AddressKey). A city is also found by its
// name without its county (石狩郡当別町 as 当別町), and a ward of a
// designated city without its city (札幌市北区 as 北区) or without the
// ward (札幌市): old address books write them so.
struct PostalIndex {
  const PostalTable* table = nullptr;
  std::vector<std::string> prefectures;
  std::unordered_map<std::string, std::vector<uint16_t>> cities;
  // A city's number (two bytes) and a town's key: the places there, no
  // business's own code among them. An empty town: the general code.
  std::unordered_map<std::string, std::vector<uint32_t>> towns;
  std::vector<uint32_t> placesOfCity;  // how many places (no businesses) each city has
  size_t longestCity = 0, longestTown = 0;  // in bytes of a key
};

std::unique_ptr<PostalIndex> IndexPostalTable(const PostalTable& table);

// One way of reading an address: a city it begins with, and the town of
// that city that follows, if the table has one.
struct CityReading {
  uint16_t city = 0;
  size_t townAt = 0;     // where the town begins in the key
  size_t matched = 0;    // bytes of the key matched, city and town
  bool townFound = false;
  std::vector<uint32_t> places;  // the town's places, else the general code's
};

struct AddressMatch {
  std::string key;
  int prefecture = -1;  // the prefecture the address begins with, or -1
  std::vector<CityReading> readings;
  // The places of the readings that match the most: the candidates.
  std::vector<uint32_t> places;
  // The best readings name no town, though their city has towns.
  bool townless = false;
};

AddressMatch MatchAddress(const PostalIndex& index, std::string_view address);

// Whether a seven-digit code written in an entry may serve its address:
// nothing in the address contradicts it. False for a code not in the table.
bool CodeFits(const PostalIndex& index, const AddressMatch& match, uint32_t code);

}  // namespace host
