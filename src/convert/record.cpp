#include "convert/record.h"

namespace {
constexpr char kLabels[8][5] = {"Read", "Name", "Post", "Tel1", "Tel2", "Addr", "Note", "Null"};
}

std::string_view FieldLabel(FieldCode code) {
  if (code < kFirstField || code > kNullField) return {};
  return kLabels[code - 1];
}

int ColumnCount(const EditSequence& sequence) {
  for (int i = kFieldCount; i >= 1; --i)
    if (sequence[i - 1] != kNullField) return i;
  return kFieldCount;
}
