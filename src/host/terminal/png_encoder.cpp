#include "host/terminal/png_encoder.h"

#include <zlib.h>

#include <cstdint>

namespace host {
namespace {

void AppendBig(std::string& out, uint32_t v) {
  out += {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

void AppendChunk(std::string& out, const char* type, const std::string& data) {
  AppendBig(out, static_cast<uint32_t>(data.size()));
  std::string body = std::string(type, 4) + data;
  out += body;
  AppendBig(out, static_cast<uint32_t>(
                     crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

}  // namespace

std::string EncodePng(const Image& image, int top, int bottom) {
  const int height = bottom - top;
  std::string header;
  AppendBig(header, kScreenWidth);
  AppendBig(header, static_cast<uint32_t>(height));
  header += {8, 2, 0, 0, 0};  // 8 bits, RGB, deflate, adaptive filters, no interlace
  // Every row with filter 0 (none): the screen's long runs of one colour
  // compress well as they are.
  std::string raw;
  raw.reserve(static_cast<size_t>(height) * (1 + kScreenWidth * 3));
  for (int y = top; y < bottom; ++y) {
    raw += '\0';
    for (int x = 0; x < kScreenWidth; ++x) {
      const Rgb& p = image.at(x, y);
      raw += {static_cast<char>(p.r), static_cast<char>(p.g), static_cast<char>(p.b)};
    }
  }
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(size, '\0');
  compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
            static_cast<uLong>(raw.size()), Z_DEFAULT_COMPRESSION);
  packed.resize(size);
  std::string out = "\x89PNG\r\n\x1a\n";
  AppendChunk(out, "IHDR", header);
  AppendChunk(out, "IDAT", packed);
  AppendChunk(out, "IEND", "");
  return out;
}

}  // namespace host
