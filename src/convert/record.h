// The address record, its field catalogue, the edit sequence and the
// conversion mode.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

using FieldCode = uint8_t;  // 1 Read ... 7 Note, 8 Null

constexpr FieldCode kFirstField = 1;
constexpr FieldCode kLastField = 7;
constexpr FieldCode kNullField = 8;
constexpr int kFieldCount = 7;
constexpr size_t kFieldBytes = 48;

// Labels of codes 1 to 8 in 5-byte slots.
std::string_view FieldLabel(FieldCode code);

// Seven fields of at most 48 bytes and a terminator, in code order.
struct AddressRecord {
  std::array<std::array<char, kFieldBytes + 1>, kFieldCount> fields{};
};

// The field of a code 1 to 7; code 8 (Null) has none. Inline: asked for
// every field of every entry.
inline char* FieldOf(AddressRecord& record, FieldCode code) {
  if (code < kFirstField || code > kLastField) return nullptr;
  return record.fields[code - 1].data();
}

// Entry i is the field carried by CSV column i + 1.
using EditSequence = std::array<FieldCode, kFieldCount>;

constexpr EditSequence kStartSequence = {1, 2, 3, 4, 5, 6, 7};

// The position of the last entry that is not Null; 7 when all are Null.
int ColumnCount(const EditSequence& sequence);

using ConversionMode = uint8_t;
constexpr ConversionMode kCsvToData = 0;  // "CSV to VEz"
constexpr ConversionMode kDataToCsv = 1;  // "VEz to CSV"
