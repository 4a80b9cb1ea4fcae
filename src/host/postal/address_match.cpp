#include "host/postal/address_match.h"

#include <algorithm>

#include "host/postal/address_key.h"

namespace host {
namespace {

std::string CityKey(uint16_t city, std::string_view town) {
  std::string key(2, '\0');
  key[0] = static_cast<char>(city & 0xFF);
  key[1] = static_cast<char>(city >> 8);
  key += town;
  return key;
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }
bool EndsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// The other names a city is written with (keys): without its county, and a
// designated city's ward without its city or without the ward.
std::vector<std::string> OtherNames(const std::string& key) {
  std::vector<std::string> names;
  constexpr std::string_view county = "郡", city = "市", ward = "区";
  size_t at = key.find(county);
  if (at != std::string::npos && at > 0) {
    std::string rest = key.substr(at + county.size());
    if (EndsWith(rest, "町") || EndsWith(rest, "村")) names.push_back(rest);
  }
  size_t cityEnd = key.find(city);
  if (cityEnd != std::string::npos && cityEnd > 0 && EndsWith(key, ward) && key.size() > cityEnd + city.size()) {
    names.push_back(key.substr(cityEnd + city.size()));
    names.push_back(key.substr(0, cityEnd + city.size()));
  }
  return names;
}

bool AtCharacter(std::string_view s, size_t n) {
  return n == s.size() || (static_cast<unsigned char>(s[n]) & 0xC0) != 0x80;
}

// Where in `rest` a town may begin: at once; after 大字 or 字, which old
// addresses write before the town the table names; after the last of
// Kyoto's directions (河原町通三条上る恵比須町: the street, the crossing,
// then the town).
std::vector<size_t> TownStarts(std::string_view rest) {
  std::vector<size_t> starts = {0};
  for (std::string_view lead : {"大字", "字"})
    if (StartsWith(rest, lead)) starts.push_back(lead.size());
  size_t last = std::string_view::npos;
  for (std::string_view direction : {"上る", "下る", "入る", "上ル", "下ル", "入ル"}) {
    size_t at = rest.rfind(direction);
    if (at != std::string_view::npos && (last == std::string_view::npos || at + direction.size() > last))
      last = at + direction.size();
  }
  if (last != std::string_view::npos) starts.push_back(last);
  return starts;
}

// The longest town of `city` that `rest` begins with, into `reading`.
void FindTown(const PostalIndex& index, uint16_t city, std::string_view rest, size_t restAt,
              CityReading& reading) {
  for (size_t start : TownStarts(rest)) {
    std::string_view town = rest.substr(start);
    for (size_t n = std::min(index.longestTown, town.size()); n > 0; --n) {
      if (!AtCharacter(town, n)) continue;
      auto it = index.towns.find(CityKey(city, town.substr(0, n)));
      if (it == index.towns.end()) continue;
      reading.townFound = true;
      reading.townAt = restAt + start;
      reading.matched = reading.townAt + n;
      reading.places = it->second;
      return;
    }
  }
  reading.townAt = restAt;
  reading.matched = restAt;
  auto general = index.towns.find(CityKey(city, ""));
  if (general != index.towns.end()) reading.places = general->second;
}

}  // namespace

std::unique_ptr<PostalIndex> IndexPostalTable(const PostalTable& table) {
  auto index = std::make_unique<PostalIndex>();
  index->table = &table;
  for (std::string_view p : table.prefectures) index->prefectures.push_back(AddressKey(p));
  auto addCity = [&](const std::string& key, uint16_t city) {
    std::vector<uint16_t>& list = index->cities[key];
    if (std::find(list.begin(), list.end(), city) == list.end()) list.push_back(city);
    index->longestCity = std::max(index->longestCity, key.size());
  };
  for (size_t c = 0; c < table.cities.size(); ++c) {
    std::string key = AddressKey(table.cities[c].name);
    addCity(key, static_cast<uint16_t>(c));
    for (const std::string& other : OtherNames(key)) addCity(other, static_cast<uint16_t>(c));
  }
  index->placesOfCity.assign(table.cities.size(), 0);
  for (uint32_t i = 0; i < table.places.size(); ++i) {
    const PostalPlace& place = table.places[i];
    if (place.business) continue;
    std::string town = AddressKey(place.town);
    index->longestTown = std::max(index->longestTown, town.size());
    index->towns[CityKey(place.city, town)].push_back(i);
    ++index->placesOfCity[place.city];
  }
  return index;
}

AddressMatch MatchAddress(const PostalIndex& index, std::string_view address) {
  AddressMatch match;
  match.key = AddressKey(address);
  std::string_view key = match.key;
  // Some books wrote the old code in front of the address: 〒150 東京都...
  constexpr std::string_view mark = "〒";
  if (StartsWith(key, mark)) {
    size_t end = mark.size();
    while (end < key.size() && ((key[end] >= '0' && key[end] <= '9') || key[end] == '-')) ++end;
    key.remove_prefix(end);
  }
  size_t skipped = match.key.size() - key.size();
  size_t cityAt = 0;
  for (size_t p = 0; p < index.prefectures.size(); ++p) {
    if (!index.prefectures[p].empty() && StartsWith(key, index.prefectures[p])) {
      match.prefecture = static_cast<int>(p);
      cityAt = index.prefectures[p].size();
      break;
    }
  }
  std::string_view rest = key.substr(cityAt);
  for (size_t n = std::min(index.longestCity, rest.size()); n > 0; --n) {
    if (!AtCharacter(rest, n)) continue;
    auto it = index.cities.find(std::string(rest.substr(0, n)));
    if (it == index.cities.end()) continue;
    for (uint16_t city : it->second) {
      if (match.prefecture >= 0 && index.table->cities[city].prefecture != match.prefecture) continue;
      CityReading reading;
      reading.city = city;
      FindTown(index, city, rest.substr(n), skipped + cityAt + n, reading);
      match.readings.push_back(std::move(reading));
    }
  }
  size_t best = 0;
  for (const CityReading& r : match.readings) best = std::max(best, r.matched);
  for (const CityReading& r : match.readings) {
    if (r.matched != best) continue;
    // The general code alone is no answer for a city with towns.
    if (!r.townFound && index.placesOfCity[r.city] > r.places.size()) match.townless = true;
    match.places.insert(match.places.end(), r.places.begin(), r.places.end());
  }
  std::sort(match.places.begin(), match.places.end());
  match.places.erase(std::unique(match.places.begin(), match.places.end()), match.places.end());
  return match;
}

bool CodeFits(const PostalIndex& index, const AddressMatch& match, uint32_t code) {
  const PostalTable& table = *index.table;
  std::span<const PostalPlace> places = PlacesOfCode(table, code);
  if (places.empty()) return false;
  bool inPrefecture = match.prefecture < 0;
  for (const PostalPlace& p : places)
    if (table.cities[p.city].prefecture == match.prefecture) inPrefecture = true;
  if (!inPrefecture) return false;
  // An address that names no city of the table cannot contradict a code.
  if (match.readings.empty()) return true;
  for (const CityReading& r : match.readings) {
    for (const PostalPlace& p : places) {
      if (p.city != r.city) continue;
      // The city's general code, or a town the table does not know: the
      // code is of the address's city and nothing says otherwise.
      if (p.town.empty() || !r.townFound) return true;
      std::string town = AddressKey(p.town);
      std::string_view written = std::string_view(match.key).substr(r.townAt);
      std::string_view found = written.substr(0, r.matched - r.townAt);
      // The code's town begins the address, or is a part of the town the
      // address names (a building's floor).
      if (StartsWith(written, town) || StartsWith(town, found)) return true;
    }
  }
  return false;
}

}  // namespace host
