#include "host/snapshots/snapshots.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "pc98/display.h"
#include "pc98/memory.h"
#include "pc98/text_cell.h"

namespace host {
namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

std::string CannotWrite(const std::string& path) {
  return "cannot write the snapshot " + path + ": " + std::strerror(errno);
}

std::string WriteText(const std::string& path, const std::string& text) {
  File f(std::fopen(path.c_str(), "wb"));
  if (!f) return CannotWrite(path);
  if (std::fwrite(text.data(), 1, text.size(), f.get()) != text.size()) return CannotWrite(path);
  if (std::fclose(f.release()) != 0) return CannotWrite(path);
  return {};
}

// libpng reports errors by longjmp; the writer below keeps no C++ objects
// with destructors alive across the setjmp.
bool EncodePng(std::FILE* f, const Image& image) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, kScreenWidth, kScreenHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  static_assert(sizeof(Rgb) == 3);
  for (int y = 0; y < kScreenHeight; ++y)
    png_write_row(png, reinterpret_cast<png_const_bytep>(&image.pixels[y * kScreenWidth]));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::string TextSnapshot() {
  std::string out;
  for (int row = 0; row < pc98::kTextRows; ++row) {
    for (int col = 0; col < pc98::kTextColumns; ++col) {
      uint16_t offset = static_cast<uint16_t>((row * pc98::kTextColumns + col) * 2);
      out += pc98::CellText(pc98::PeekWord(pc98::kTextCodeSegment, offset));
    }
    out += '\n';
  }
  return out;
}

std::string AttrsSnapshot() {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (int row = 0; row < pc98::kTextRows; ++row) {
    for (int col = 0; col < pc98::kTextColumns; ++col) {
      uint8_t attr = pc98::Peek(pc98::kTextAttrSegment, static_cast<uint16_t>((row * pc98::kTextColumns + col) * 2));
      if (col > 0) out += ' ';
      out += kHex[attr >> 4];
      out += kHex[attr & 15];
    }
    out += '\n';
  }
  return out;
}

std::string WritePng(const Image& image, const std::string& path) {
  File f(std::fopen(path.c_str(), "wb"));
  if (!f) return CannotWrite(path);
  if (!EncodePng(f.get(), image)) return "cannot encode the snapshot " + path;
  if (std::fclose(f.release()) != 0) return CannotWrite(path);
  return {};
}

std::string WriteSnapshot(SnapshotKind kind, const std::string& path) {
  switch (kind) {
    case SnapshotKind::Text:
      return WriteText(path, TextSnapshot());
    case SnapshotKind::Attrs:
      return WriteText(path, AttrsSnapshot());
    case SnapshotKind::Png:
      return WritePng(Composite(), path);
  }
  return {};
}

}  // namespace host
