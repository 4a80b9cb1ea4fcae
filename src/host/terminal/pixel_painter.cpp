#include "host/terminal/pixel_painter.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "host/terminal/base64.h"
#include "host/terminal/png_encoder.h"
#include "host/terminal/sixel_encoder.h"

namespace host {
namespace {

constexpr int kRows = kScreenHeight / kCellHeight;
// kitty takes at most 4096 bytes of payload in one escape sequence.
constexpr size_t kKittyChunk = 4096;

bool RowChanged(const Image& before, const Image& after, int row) {
  size_t from = static_cast<size_t>(row) * kCellHeight * kScreenWidth;
  return !SamePixels(&before.pixels[from], &after.pixels[from], kCellHeight * kScreenWidth);
}

void MoveTo(std::string& out, int row, int col) {
  out += "\x1b[" + std::to_string(row) + ";" + std::to_string(col) + "H";
}

std::string RawRows(const Image& image, int top, int bottom) {
  std::string raw;
  raw.reserve(static_cast<size_t>(bottom - top) * kScreenWidth * 3);
  for (int y = top; y < bottom; ++y)
    for (int x = 0; x < kScreenWidth; ++x) {
      const Rgb& p = image.at(x, y);
      raw += {static_cast<char>(p.r), static_cast<char>(p.g), static_cast<char>(p.b)};
    }
  return raw;
}

// zlib's default level: a whole screen in a few milliseconds; the best
// level saves a tenth of the bytes at six times the time.
// One text row as kitty image number row + 1 (a new image of the same
// number replaces the old one and its placement): 24-bit RGB, zlib,
// no answers from the terminal (q=2: they would arrive as keys), the
// cursor left where it is.
void AppendKittyRow(std::string& out, const Image& image, int row) {
  std::string raw = RawRows(image, row * kCellHeight, (row + 1) * kCellHeight);
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(size, '\0');
  compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
            static_cast<uLong>(raw.size()), Z_DEFAULT_COMPRESSION);
  packed.resize(size);
  std::string data = Base64(packed);
  for (size_t at = 0; at < data.size() || at == 0; at += kKittyChunk) {
    bool last = at + kKittyChunk >= data.size();
    out += "\x1b_G";
    if (at == 0)
      out += "a=T,f=24,o=z,s=" + std::to_string(kScreenWidth) + ",v=" + std::to_string(kCellHeight) +
             ",c=80,r=1,C=1,q=2,i=" + std::to_string(row + 1) + ",";
    out += last ? "m=0;" : "m=1;";
    out.append(data, at, kKittyChunk);
    out += "\x1b\\";
  }
}

// One text row as an inline PNG over its 80 cells.
void AppendIterm2Row(std::string& out, const Image& image, int row) {
  std::string png = EncodePng(image, row * kCellHeight, (row + 1) * kCellHeight);
  out += "\x1b]1337;File=inline=1;size=" + std::to_string(png.size()) +
         ";width=80;height=1;preserveAspectRatio=0;doNotMoveCursor=1:" + Base64(png) + "\a";
}

}  // namespace

std::string PaintPixels(PixelProtocol protocol, const Image* before, const Image& after, int top, int left,
                        bool cells16) {
  std::string out;
  if (before && before->pixels == after.pixels) return out;
  if (protocol == PixelProtocol::Sixel) {
    if (!before || !cells16) {
      MoveTo(out, top, left);
      out += EncodeSixel(after, 0, kScreenHeight);
      return out;
    }
    // Each run of changed rows as one band.
    for (int row = 0; row < kRows;) {
      if (!RowChanged(*before, after, row)) {
        ++row;
        continue;
      }
      int end = row + 1;
      while (end < kRows && RowChanged(*before, after, end)) ++end;
      MoveTo(out, top + row, left);
      out += EncodeSixel(after, row * kCellHeight, end * kCellHeight);
      row = end;
    }
    return out;
  }
  for (int row = 0; row < kRows; ++row) {
    if (before && !RowChanged(*before, after, row)) continue;
    MoveTo(out, top + row, left);
    if (protocol == PixelProtocol::Kitty) AppendKittyRow(out, after, row);
    else AppendIterm2Row(out, after, row);
  }
  return out;
}

std::string ClearPixels(PixelProtocol protocol) {
  return protocol == PixelProtocol::Kitty ? "\x1b_Ga=d,d=A,q=2\x1b\\" : "";
}

}  // namespace host
