// vCard files from phones and mail clients: an import that is not refused
// writes the program's CSV, seven quoted fields of at most 48 bytes a line,
// no quote or line break inside, every byte Shift-JIS; and every message
// names the file.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "host/contacts/contacts_commands.h"
#include "pc98/charset.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (bool replace : {false, true}) {
    host::ImportResult r = host::ImportVcardText(bytes, "in.vcf", replace);
    for (const std::string& m : r.messages)
      if (m.rfind("in.vcf", 0) != 0 || m.find('\n') != std::string::npos) std::abort();
    if (r.refused) {
      if (!r.text.empty()) std::abort();
      continue;
    }
    size_t lines = 0;
    for (std::string_view text = r.text; !text.empty(); ++lines) {
      size_t end = text.find("\r\n");
      if (end == std::string_view::npos) std::abort();
      std::string_view line = text.substr(0, end);
      text.remove_prefix(end + 2);
      if (line.size() < 2 || line.front() != '"' || line.back() != '"') std::abort();
      line = line.substr(1, line.size() - 2);
      size_t fields = 1;
      for (size_t sep; (sep = line.find("\",\"")) != std::string_view::npos; ++fields) {
        if (sep > 48) std::abort();
        line.remove_prefix(sep + 3);
      }
      if (fields != 7 || line.size() > 48) std::abort();
    }
    if (lines != r.entries) std::abort();
    if (!pc98::SjisToUtf8(r.text).has_value()) std::abort();
  }
  return 0;
}
