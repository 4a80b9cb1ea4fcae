#include "convert/data_file.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string>

#include "convert/channels.h"
#include "convert/field_slot.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

int16_t PieceCount = 0;
int32_t EntryLine = 0;

namespace {

// TrimmedLength of a field's line of 48 bytes or more, its first 48:
// where the host has the instructions, the spaces, CRs and LFs at its end
// are found sixteen bytes at a time, without a branch per byte (a field's
// padding differs from line to line).
size_t TrimmedFieldLength(std::string_view line) {
  if (line.size() < kFieldBytes) return TrimmedLength(line.data(), line.size());
#if defined(__SSE2__)
  static_assert(kFieldBytes == 48);
  uint64_t kept = 0;  // bit i: byte i is not trimmed away
  for (int i = 0; i < 3; ++i) {
    __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line.data() + 16 * i));
    __m128i trimmed = _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' ')),
                                   _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r')),
                                                _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n'))));
    kept |= uint64_t{~static_cast<unsigned>(_mm_movemask_epi8(trimmed)) & 0xFFFFu} << (16 * i);
  }
  return kept ? static_cast<size_t>(64 - std::countl_zero(kept)) : 0;
#else
  return TrimmedLength(line.data(), kFieldBytes);
#endif
}

// Stores a field line in its slot: the line's first 48 bytes at most
// without their trailing spaces, CRs and LFs, then zeros to the slot's
// end (the CSV writer reads the slot back in stores of the width it
// loads).
void StoreField(char* field, std::string_view line) {
  FillSlot(field, line.data(), TrimmedFieldLength(line), '\0', line.size() >= kFieldBytes);
}

}  // namespace

int ReadDataEntry() {
  // The separator and the seven field lines, in place where the buffer
  // holds them whole (one call for them all); the rest read one by one,
  // each after the lines before it are used (a read may refill the buffer).
  constexpr int kEntryLines = 1 + kFieldCount;
  // Static: a local array of views would be cleared for every entry.
  static std::array<std::string_view, kEntryLines> lines;
  EntryLine = ChannelLine(1) + 1;
  int held = TakeLines(lines.data(), kEntryLines, 1);
  auto next = [&](int i, std::string_view& line) {
    if (i >= held) return ReadLine(line, 1);
    line = lines[static_cast<size_t>(i)];
    return 0;
  };
  std::string_view line;
  if (int read = next(0, line); read != 0) return read < 0 ? -1 : 1;
  // Any other line is the separator, whatever it holds.
  if (line.starts_with(kEndLine)) return 1;
  for (int i = 1; i < kEntryLines; ++i) {
    if (next(i, line) != 0) return -1;
    // A line longer than a field (not written by this program) keeps its
    // first 48 bytes, so the field never holds more than its slot.
    StoreField(App.Record.fields[static_cast<size_t>(i - 1)].data(), line);
  }
  return 0;
}

int WriteDataEntry() {
  // The separator and the seven fields, written as WriteLine would write
  // them one by one, in one call.
  std::array<std::string_view, 1 + kFieldCount> lines;
  lines[0] = kSeparatorLine;
  for (size_t i = 0; i < kFieldCount; ++i)
    lines[i + 1] = std::string_view(App.Record.fields[i].data(), FieldLength(App.Record.fields[i].data()));
  if (WriteLines(lines.data(), static_cast<int>(lines.size()), 2) != 0) return -1;
  ++PieceCount;
  return 0;
}

std::string CutEntryNote(int32_t line) {
  return "line " + std::to_string(line) + ": the file ends inside an entry; nothing was written";
}

size_t TrimmedLength(const char* text, size_t length) {
  // Eight spaces at a time first: field lines are padded out to 48 bytes.
  while (length >= 8 && std::memcmp(text + length - 8, "        ", 8) == 0) length -= 8;
  while (length > 0 && (text[length - 1] == ' ' || text[length - 1] == '\r' || text[length - 1] == '\n'))
    --length;
  return length;
}

void TrimTrailing(char* text) { text[TrimmedLength(text, std::strlen(text))] = '\0'; }

void NumberedName(NameSlot& name, int piece) {
  std::string numbered(Text(name));
  size_t dot = numbered.rfind('.');
  if (dot == std::string::npos) {
    numbered += ".000";
  } else {
    numbered.resize(dot + 1);
    numbered += "000";
  }
  for (size_t i = numbered.size(); i > numbered.size() - 3; --i, piece /= 10)
    numbered[i - 1] = static_cast<char>('0' + piece % 10);
  // A cut name could name some other file; an empty one names none, so the
  // next piece cannot be created and the run fails plainly.
  SetText(name, numbered.size() < sizeof(NameSlot) ? std::string_view(numbered) : std::string_view());
}

int PieceNumber(std::string_view name) {
  size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || name.size() - dot != 4) return 0;
  int number = 0;
  for (char c : name.substr(dot + 1)) {
    if (c < '0' || c > '9') return 0;
    number = number * 10 + (c - '0');
  }
  return number;
}
