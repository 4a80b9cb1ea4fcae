// The CP932 code table, generated at build time from the system's iconv
// (generate/cp932_table_gen.cpp), so that the conversion needs no iconv
// where it runs (the web build has none with CP932).
#pragma once

#include <cstddef>
#include <cstdint>

namespace pc98 {

// No character: a code that CP932 does not assign.
constexpr char16_t kNoCharacter = 0xFFFF;

// The character of each single byte.
extern const char16_t kCp932SingleByte[256];

// The character of each two-byte code: lead 81h to FCh, trail 40h to FCh.
constexpr int kCp932LeadFirst = 0x81, kCp932LeadLast = 0xFC;
constexpr int kCp932TrailFirst = 0x40, kCp932TrailLast = 0xFC;
constexpr int kCp932TrailCount = kCp932TrailLast - kCp932TrailFirst + 1;
extern const char16_t kCp932DoubleByte[(kCp932LeadLast - kCp932LeadFirst + 1) * kCp932TrailCount];

// Each character that converts to CP932 and its code (one byte below 100h,
// else lead byte high; kNoBytes for one that iconv drops, the tag
// characters), sorted by character: where several codes have the same
// character (NEC and IBM rows), the one iconv writes.
constexpr uint16_t kNoBytes = 0xFFFF;
struct Cp932Encoding {
  char32_t unicode;
  uint16_t code;
};
extern const Cp932Encoding kCp932Encodings[];
extern const size_t kCp932EncodingCount;

}  // namespace pc98
