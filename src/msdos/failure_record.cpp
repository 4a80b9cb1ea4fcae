#include "msdos/failure_record.h"

#include <cstring>

#include "pc98/charset.h"

namespace msdos {
namespace {

std::string first;

void Record(const std::string& what, int error) {
  if (first.empty()) first = what + " failed: " + std::strerror(error);
}

}  // namespace

void RecordWriteFailure(std::string_view dosPath, int error) {
  Record("writing " + pc98::SjisToUtf8Lossy(dosPath), error);
}

void RecordRenameFailure(std::string_view fromPath, std::string_view toPath, int error) {
  Record("renaming " + pc98::SjisToUtf8Lossy(fromPath) + " to " + pc98::SjisToUtf8Lossy(toPath), error);
}

const std::string& FirstFailure() { return first; }

void ClearFailures() { first.clear(); }

}  // namespace msdos
