// The postal code table's file, as the build writes it and kxcv reads it:
// Japan Post's codes with the place each serves, every name once.
//
//   "KXPOSTAL" u32 format (1)
//   u32 size, the names: UTF-8, each ended by a NUL
//   u32 the data's date (a name)
//   u32 count, the prefectures: u32 name
//   u32 count, the cities, wards, towns and villages: u8 prefecture, u32 name
//   u32 count, the codes, in order: u32 code (bit 31: a business's own
//       code), u16 city, u32 town (a name; empty: the city's general code)
//
// All numbers little-endian. Header-only and C++17, so that the generator
// builds by itself with the build machine's compiler.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace host {

struct PostalRow {
  uint32_t code = 0;  // seven digits
  std::string prefecture, city, town;
  bool business = false;  // a business's or building's own code
};

constexpr char kPostalMagic[] = "KXPOSTAL";
constexpr uint32_t kPostalFormat = 1;
constexpr uint32_t kPostalBusinessBit = 0x80000000u;

namespace postal_format {

inline void PutU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}
inline void PutU16(std::string& out, uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}

}  // namespace postal_format

// The file's bytes for `rows` (sorted here by code) and the data's date.
inline std::string WritePostalTable(std::vector<PostalRow> rows, const std::string& date) {
  using namespace postal_format;
  std::sort(rows.begin(), rows.end(), [](const PostalRow& a, const PostalRow& b) {
    return std::tie(a.code, a.prefecture, a.city, a.town, a.business) <
           std::tie(b.code, b.prefecture, b.city, b.town, b.business);
  });
  std::string names;
  std::map<std::string, uint32_t> named;
  auto name = [&](const std::string& s) {
    auto [it, fresh] = named.emplace(s, static_cast<uint32_t>(names.size()));
    if (fresh) names += s + '\0';
    return it->second;
  };
  uint32_t dateName = name(date);
  std::map<std::string, uint32_t> prefectures;
  std::map<std::pair<uint32_t, std::string>, uint32_t> cities;
  std::vector<uint32_t> prefectureNames;
  std::vector<std::pair<uint32_t, uint32_t>> cityEntries;  // prefecture, name
  std::string body;
  for (const PostalRow& r : rows) {
    auto p = prefectures.emplace(r.prefecture, static_cast<uint32_t>(prefectureNames.size()));
    if (p.second) prefectureNames.push_back(name(r.prefecture));
    auto c = cities.emplace(std::make_pair(p.first->second, r.city), static_cast<uint32_t>(cityEntries.size()));
    if (c.second) cityEntries.emplace_back(p.first->second, name(r.city));
    PutU32(body, r.code | (r.business ? kPostalBusinessBit : 0));
    PutU16(body, c.first->second);
    PutU32(body, name(r.town));
  }
  std::string out(kPostalMagic, 8);
  PutU32(out, kPostalFormat);
  PutU32(out, static_cast<uint32_t>(names.size()));
  out += names;
  PutU32(out, dateName);
  PutU32(out, static_cast<uint32_t>(prefectureNames.size()));
  for (uint32_t n : prefectureNames) PutU32(out, n);
  PutU32(out, static_cast<uint32_t>(cityEntries.size()));
  for (auto [prefecture, n] : cityEntries) {
    out += static_cast<char>(prefecture);
    PutU32(out, n);
  }
  PutU32(out, static_cast<uint32_t>(rows.size()));
  out += body;
  return out;
}

}  // namespace host
