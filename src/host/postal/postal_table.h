// Japan Post's postal codes as kxcv reads its table file (the format is in
// postal_table_format.h): every code with the place it serves.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace host {

struct PostalCity {
  uint8_t prefecture = 0;
  std::string_view name;  // a city, ward, town or village, with its county
};

struct PostalPlace {
  uint32_t code = 0;
  uint16_t city = 0;
  std::string_view town;  // empty: the city's general code
  bool business = false;  // a business's or building's own code
};

struct PostalTable {
  std::string bytes;  // what the names point into
  std::string_view date;
  std::vector<std::string_view> prefectures;
  std::vector<PostalCity> cities;
  std::vector<PostalPlace> places;  // in the order of their codes

  // Prefecture, city and town, as Japan Post writes them.
  std::string PlaceName(const PostalPlace& place) const;
};

// The table of the file's `bytes`, or nothing and the reason in `error`.
std::unique_ptr<PostalTable> LoadPostalTable(std::string bytes, std::string& error);

// The places a code serves, side by side in `places`; none when the
// table has no such code.
std::span<const PostalPlace> PlacesOfCode(const PostalTable& table, uint32_t code);

// The code as written: "150-0002".
std::string FormatPostalCode(uint32_t code);

}  // namespace host
