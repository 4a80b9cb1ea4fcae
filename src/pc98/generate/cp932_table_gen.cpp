// Writes the CP932 code table (pc98/cp932_table.h) as C++ source, asking the
// system's iconv about every single byte, every two-byte code and every
// Unicode character. Run at build time: cp932_table_gen OUTPUT.cpp
#include <iconv.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr unsigned kNone = 0xFFFF;
// No code: a character that does not convert (pc98::kNotEncoded).
constexpr unsigned kNotDerived = 0xFFFE;

// The converted bytes, or nothing when iconv refuses or leaves input.
bool Convert(iconv_t cd, const std::string& in, std::string& out) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char buffer[16];
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  char* dst = buffer;
  size_t dstLeft = sizeof buffer;
  if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<size_t>(-1) || srcLeft != 0) return false;
  out.assign(buffer, static_cast<size_t>(dst - buffer));
  return true;
}

// The one UTF-32 character of `sjis`, or kNone.
unsigned Decode(iconv_t toUtf32, const std::string& sjis) {
  std::string out;
  if (!Convert(toUtf32, sjis, out) || out.size() != 4) return kNone;
  auto b = [&](int i) { return static_cast<unsigned>(static_cast<unsigned char>(out[i])); };
  return (b(0) << 24) | (b(1) << 16) | (b(2) << 8) | b(3);
}

std::string Utf32(unsigned c) {
  return {static_cast<char>(c >> 24), static_cast<char>(c >> 16), static_cast<char>(c >> 8), static_cast<char>(c)};
}

bool Fail(const char* what) {
  std::fprintf(stderr, "cp932_table_gen: %s\n", what);
  return false;
}

bool Write(const char* path) {
  iconv_t toUtf32 = iconv_open("UTF-32BE", "CP932");
  iconv_t toSjis = iconv_open("CP932", "UTF-32BE");
  if (toUtf32 == reinterpret_cast<iconv_t>(-1) || toSjis == reinterpret_cast<iconv_t>(-1))
    return Fail("the system's iconv has no CP932");
  std::vector<unsigned> single(256), twoByte;
  for (int b = 0; b < 256; ++b) single[b] = Decode(toUtf32, std::string(1, static_cast<char>(b)));
  for (int lead = 0x81; lead <= 0xFC; ++lead)
    for (int trail = 0x40; trail <= 0xFC; ++trail)
      twoByte.push_back(Decode(toUtf32, {static_cast<char>(lead), static_cast<char>(trail)}));
  std::vector<std::pair<unsigned, unsigned>> encodings;
  for (unsigned c = 0; c <= 0x10FFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    std::string out;
    if (!Convert(toSjis, Utf32(c), out)) continue;
    if (out.size() > 2) return Fail("a character converts to more than two bytes");
    unsigned code = kNone;  // iconv drops it (the tag characters)
    if (!out.empty()) code = static_cast<unsigned char>(out[0]);
    if (out.size() == 2) code = (code << 8) | static_cast<unsigned char>(out[1]);
    encodings.emplace_back(c, code);
  }
  for (unsigned c : single)
    if (c != kNone && c > 0xFFFE) return Fail("a character beyond the BMP");
  for (unsigned c : twoByte)
    if (c != kNone && c > 0xFFFE) return Fail("a character beyond the BMP");

  // The encodings that the decoding tables do not tell: the table is built
  // from them at run time, each character to its first code (single bytes,
  // then two-byte codes in order), then these changes.
  std::vector<unsigned> derived(0x110000, kNotDerived);
  auto derive = [&](unsigned c, unsigned code) {
    if (c != kNone && derived[c] == kNotDerived) derived[c] = code;
  };
  for (unsigned b = 0; b < 256; ++b) derive(single[b], b);
  for (size_t i = 0; i < twoByte.size(); ++i)
    derive(twoByte[i], ((0x81 + i / 189) << 8) | (0x40 + i % 189));
  std::vector<std::pair<unsigned, unsigned>> changes;
  std::vector<bool> encoded(0x110000);
  for (auto [c, code] : encodings) {
    encoded[c] = true;
    if (derived[c] != code) changes.emplace_back(c, code);
  }
  for (unsigned c = 0; c < derived.size(); ++c)
    if (derived[c] != kNotDerived && !encoded[c]) changes.emplace_back(c, kNotDerived);
  std::sort(changes.begin(), changes.end());

  FILE* f = std::fopen(path, "w");
  if (!f) return Fail("cannot write the output");
  std::fprintf(f, "// Generated at build time by cp932_table_gen from the system's iconv.\n");
  std::fprintf(f, "#include \"pc98/cp932_table.h\"\n\nnamespace pc98 {\n\n");
  auto table = [&](const char* decl, const std::vector<unsigned>& values) {
    std::fprintf(f, "%s = {", decl);
    for (size_t i = 0; i < values.size(); ++i)
      std::fprintf(f, "%s0x%04X,", i % 12 == 0 ? "\n" : "", values[i]);
    std::fprintf(f, "\n};\n\n");
  };
  table("const char16_t kCp932SingleByte[256]", single);
  table("const char16_t kCp932DoubleByte[(kCp932LeadLast - kCp932LeadFirst + 1) * kCp932TrailCount]", twoByte);
  std::fprintf(f, "const Cp932Encoding kCp932EncodingChanges[] = {");
  for (size_t i = 0; i < changes.size(); ++i)
    std::fprintf(f, "%s{0x%05X,0x%04X},", i % 6 == 0 ? "\n" : "", changes[i].first, changes[i].second);
  std::fprintf(f, "\n};\n\nconst size_t kCp932EncodingChangeCount = %zu;\n\n}  // namespace pc98\n", changes.size());
  bool ok = std::fclose(f) == 0;
  iconv_close(toUtf32);
  iconv_close(toSjis);
  return ok || Fail("cannot write the output");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: cp932_table_gen OUTPUT.cpp\n", stderr);
    return 2;
  }
  return Write(argv[1]) ? 0 : 1;
}
