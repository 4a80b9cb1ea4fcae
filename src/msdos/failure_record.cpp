#include "msdos/failure_record.h"

#include <algorithm>
#include <cstring>

#include "pc98/charset.h"

namespace msdos {
namespace {

constexpr size_t kKept = 8;
std::vector<std::string> failures;

void Keep(std::string line) {
  if (failures.size() == kKept || std::find(failures.begin(), failures.end(), line) != failures.end()) return;
  failures.push_back(std::move(line));
}

void Record(const std::string& what, int error) { Keep(what + " failed: " + std::strerror(error)); }

std::string Name(std::string_view dosPath) { return pc98::SjisToUtf8Lossy(dosPath); }

}  // namespace

void RecordFailure(std::string_view verb, std::string_view dosPath, int error) {
  Record(std::string(verb) + " " + Name(dosPath), error);
}

void RecordWriteFailure(std::string_view dosPath, int error) { RecordFailure("writing", dosPath, error); }

void RecordRenameFailure(std::string_view fromPath, std::string_view toPath, int error) {
  Record("renaming " + Name(fromPath) + " to " + Name(toPath), error);
}

void RecordExchangeFailure(std::string_view aPath, std::string_view bPath, int error) {
  Record("exchanging " + Name(aPath) + " and " + Name(bPath), error);
}

void RecordDirectoryFailure(std::string_view verb, std::string_view hostDir, int error) {
  Record(std::string(verb) + " the directory " + std::string(hostDir), error);
}

void RecordFileNote(std::string_view dosPath, std::string_view text) {
  Keep(Name(dosPath) + ": " + pc98::SjisToUtf8Lossy(text));
}

const std::string& FirstFailure() {
  static const std::string none;
  return failures.empty() ? none : failures.front();
}

const std::vector<std::string>& Failures() { return failures; }

void ClearFailures() { failures.clear(); }

size_t FailureCount() { return failures.size(); }

void ForgetFailuresAfter(size_t count) {
  if (count < failures.size()) failures.resize(count);
}

}  // namespace msdos
