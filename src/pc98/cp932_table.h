// The CP932 code table, generated at build time from the system's iconv
// (generate/cp932_table_gen.cpp), so that the conversion needs no iconv
// where it runs: the web build has none with CP932. The native build uses
// the table too, so that both convert by the same code and the native
// tests check what the web build runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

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
// character (NEC and IBM rows), the one iconv writes. Built at first use from
// the decoding tables (each character to its first code) and the changes.
constexpr uint16_t kNoBytes = 0xFFFF;
struct Cp932Encoding {
  char32_t unicode;
  uint16_t code;
};
const std::vector<Cp932Encoding>& Cp932Encodings();

// The changes to the derived encodings, sorted by character: another code,
// kNoBytes, or kNotEncoded for a character iconv does not convert.
constexpr uint16_t kNotEncoded = 0xFFFE;
extern const Cp932Encoding kCp932EncodingChanges[];
extern const size_t kCp932EncodingChangeCount;

}  // namespace pc98
