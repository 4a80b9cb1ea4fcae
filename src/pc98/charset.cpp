#include "pc98/charset.h"

#include <iconv.h>

#include <cerrno>

namespace pc98 {
namespace {

// One converter per direction, opened on first use and kept: iconv_open is
// slow and conversions happen for every file name.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts as much as it can; returns false on the first unconvertible
  // sequence, leaving `in` at it and the converted part in `out`.
  bool Run(std::string_view& in, std::string& out) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) return false;
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char buffer[256];
    while (!in.empty()) {
      char* src = const_cast<char*>(in.data());
      size_t srcLeft = in.size();
      char* dst = buffer;
      size_t dstLeft = sizeof buffer;
      size_t rc = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
      out.append(buffer, static_cast<size_t>(dst - buffer));
      in.remove_prefix(in.size() - srcLeft);
      if (rc == static_cast<size_t>(-1) && errno != E2BIG) return false;
    }
    return true;
  }

 private:
  iconv_t cd_;
};

Converter& ToUtf8() {
  static Converter c("UTF-8", "CP932");
  return c;
}
Converter& ToSjis() {
  static Converter c("CP932", "UTF-8");
  return c;
}

}  // namespace

std::optional<std::string> SjisToUtf8(std::string_view sjis) {
  std::string out;
  if (!ToUtf8().Run(sjis, out)) return std::nullopt;
  return out;
}

std::optional<std::string> Utf8ToSjis(std::string_view utf8) {
  std::string out;
  if (!ToSjis().Run(utf8, out)) return std::nullopt;
  return out;
}

std::string SjisToUtf8Lossy(std::string_view sjis) {
  std::string out;
  while (!ToUtf8().Run(sjis, out)) {
    out += "\xEF\xBF\xBD";
    sjis.remove_prefix(1);
  }
  return out;
}

}  // namespace pc98
