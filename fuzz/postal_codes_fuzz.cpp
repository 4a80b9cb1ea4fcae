// Address books given to --postal-codes, against a small table of real
// codes: a file that can be read comes back with as many lines, every
// message names the file and entry, the counts add up, and a second run
// on what the first wrote changes nothing.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "host/postal/postal_file.h"
#include "host/postal/postal_fixture.h"

namespace {

size_t Lines(std::string_view text) {
  size_t n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static host::PostalFixture fixture = host::MakePostalFixture();
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  host::PostalRun run = host::FillPostalCodes(bytes, "in", *fixture.index, nullptr);
  if (!run.error.empty()) {
    if (run.error.rfind("in: line ", 0) != 0 || !run.bytes.empty()) std::abort();
    return 0;
  }
  for (const std::string& m : run.messages)
    if (m.rfind("in: entry ", 0) != 0 || m.find('\n') != std::string::npos) std::abort();
  if (run.changed + run.kept + run.doubtful != run.entries) std::abort();
  if (Lines(run.bytes) != Lines(bytes)) std::abort();
  if (run.changed == 0 && run.bytes != bytes) std::abort();
  host::PostalRun again = host::FillPostalCodes(run.bytes, "in", *fixture.index, nullptr);
  if (!again.error.empty() || again.changed != 0 || again.bytes != run.bytes) std::abort();
  return 0;
}
