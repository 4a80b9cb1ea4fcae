#include "host/postal/postal_table.h"

#include <algorithm>
#include <cstdio>

#include "host/postal/postal_table_format.h"

namespace host {
namespace {

// Reads the file front to back; any number or name out of bounds fails.
struct Cursor {
  std::string_view bytes;
  size_t at = 0;
  bool failed = false;

  uint32_t Number(size_t width) {
    if (bytes.size() - at < width) {
      failed = true;
      return 0;
    }
    uint32_t v = 0;
    for (size_t i = 0; i < width; ++i) v |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    at += width;
    return v;
  }
  uint32_t U32() { return Number(4); }
  std::string_view Take(size_t n) {
    if (bytes.size() - at < n) {
      failed = true;
      return {};
    }
    std::string_view s = bytes.substr(at, n);
    at += n;
    return s;
  }
  // A count of records of `width` bytes that the rest of the file can hold.
  uint32_t Count(size_t width) {
    uint32_t n = U32();
    if (!failed && n > (bytes.size() - at) / width) failed = true;
    return failed ? 0 : n;
  }
};

}  // namespace

std::string PostalTable::PlaceName(const PostalPlace& place) const {
  const PostalCity& city = cities[place.city];
  return std::string(prefectures[city.prefecture]) + std::string(city.name) + std::string(place.town);
}

std::unique_ptr<PostalTable> LoadPostalTable(std::string bytes, std::string& error) {
  auto table = std::make_unique<PostalTable>();
  table->bytes = std::move(bytes);
  Cursor in{table->bytes};
  if (in.Take(8) != std::string_view(kPostalMagic, 8) || in.U32() != kPostalFormat) {
    error = "not a postal code table of this kxcv";
    return nullptr;
  }
  std::string_view names = in.Take(in.U32());
  // A name: an offset into `names`, ended by a NUL there.
  auto name = [&](uint32_t offset) -> std::string_view {
    if (offset >= names.size()) {
      in.failed = true;
      return {};
    }
    size_t end = names.find('\0', offset);
    if (end == std::string_view::npos) {
      in.failed = true;
      return {};
    }
    return names.substr(offset, end - offset);
  };
  table->date = name(in.U32());
  for (uint32_t n = in.Count(4); n > 0; --n) table->prefectures.push_back(name(in.U32()));
  for (uint32_t n = in.Count(5); n > 0; --n) {
    PostalCity city;
    city.prefecture = static_cast<uint8_t>(in.Number(1));
    city.name = name(in.U32());
    if (city.prefecture >= table->prefectures.size()) in.failed = true;
    table->cities.push_back(city);
  }
  uint32_t count = in.Count(10);
  table->places.reserve(count);
  for (; count > 0 && !in.failed; --count) {
    PostalPlace place;
    uint32_t code = in.U32();
    place.business = code & kPostalBusinessBit;
    place.code = code & ~kPostalBusinessBit;
    place.city = static_cast<uint16_t>(in.Number(2));
    place.town = name(in.U32());
    if (place.code > 9999999 || place.city >= table->cities.size()) in.failed = true;
    if (!table->places.empty() && place.code < table->places.back().code) in.failed = true;
    table->places.push_back(place);
  }
  if (in.failed || in.at != table->bytes.size() || table->places.empty()) {
    error = "the postal code table is damaged";
    return nullptr;
  }
  return table;
}

std::span<const PostalPlace> PlacesOfCode(const PostalTable& table, uint32_t code) {
  auto [first, last] = std::equal_range(table.places.begin(), table.places.end(), PostalPlace{code, 0, {}, false},
                                        [](const PostalPlace& a, const PostalPlace& b) { return a.code < b.code; });
  // From a pointer and a count: the web build's C++ library has no span of
  // two iterators.
  return {table.places.data() + (first - table.places.begin()), static_cast<size_t>(last - first)};
}

std::string FormatPostalCode(uint32_t code) {
  char text[16];
  std::snprintf(text, sizeof text, "%03u-%04u", code / 10000, code % 10000);
  return text;
}

}  // namespace host
