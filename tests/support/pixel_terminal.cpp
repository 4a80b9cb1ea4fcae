#include "support/pixel_terminal.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kWidth = 640, kHeight = 400, kCellWidth = 8, kCellHeight = 16;

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
};

std::string FromBase64(std::string_view text) {
  std::string out;
  uint32_t bits = 0;
  int count = 0;
  for (char c : text) {
    int v = c >= 'A' && c <= 'Z'   ? c - 'A'
            : c >= 'a' && c <= 'z' ? c - 'a' + 26
            : c >= '0' && c <= '9' ? c - '0' + 52
            : c == '+'             ? 62
            : c == '/'             ? 63
                                   : -1;
    if (v < 0) continue;  // padding
    bits = bits << 6 | static_cast<uint32_t>(v);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out += static_cast<char>(bits >> count);
    }
  }
  return out;
}

// key=value,key=value
std::map<std::string, std::string> Keys(std::string_view list, char separator) {
  std::map<std::string, std::string> keys;
  while (!list.empty()) {
    size_t end = list.find(separator);
    std::string_view item = list.substr(0, end);
    size_t eq = item.find('=');
    keys[std::string(item.substr(0, eq))] = eq == std::string_view::npos ? "" : std::string(item.substr(eq + 1));
    if (end == std::string_view::npos) break;
    list.remove_prefix(end + 1);
  }
  return keys;
}

}  // namespace

PixelTerminal::PixelTerminal(int top, int left) : top_(top), left_(left), rgb_(kWidth * kHeight * 3) {}

std::string PixelTerminal::Feed(const std::string& bytes, bool others) {
  size_t at = 0;
  while (at < bytes.size()) {
    std::string_view rest(bytes.data() + at, bytes.size() - at);
    std::string error;
    size_t used = 0;
    if (rest.substr(0, 3) == "\x1b_G") {
      size_t end = rest.find("\x1b\\");
      if (end == std::string_view::npos) return "unended kitty sequence";
      error = Kitty(rest.substr(3, end - 3));
      used = end + 2;
    } else if (rest.substr(0, 12) == "\x1b]1337;File=") {
      size_t end = rest.find('\a');
      if (end == std::string_view::npos) return "unended iTerm2 sequence";
      error = Iterm2(rest.substr(12, end - 12));
      used = end + 1;
    } else if (rest.substr(0, 2) == "\x1bP") {
      size_t end = rest.find("\x1b\\");
      if (end == std::string_view::npos) return "unended sixel sequence";
      error = Sixel(rest.substr(2, end - 2));
      used = end + 2;
    } else if (rest.substr(0, 2) == "\x1b[") {
      size_t end = 2;
      while (end < rest.size() && rest[end] >= 0x20 && rest[end] <= 0x3F) ++end;
      if (end == rest.size()) return "unended CSI";
      std::string params(rest.substr(2, end - 2));
      char final = rest[end];
      used = end + 1;
      if (final == 'H') {
        int row = 1, col = 1;
        if (!params.empty() && std::sscanf(params.c_str(), "%d;%d", &row, &col) < 1) return "bad cursor position";
        row_ = row, col_ = col;
      } else if (final == 'J' && params == "2") {
        std::fill(rgb_.begin(), rgb_.end(), 0);  // the cells erased, images and all
      } else if (!others) {
        return "unknown CSI at " + std::to_string(at);
      }
    } else if (others && rest[0] == '\x1b' && rest.size() > 1 && rest[1] == ']') {
      size_t end = rest.find('\a');
      if (end == std::string_view::npos) return "unended OSC";
      used = end + 1;
    } else if (others) {
      used = rest[0] == '\x1b' && rest.size() > 1 ? 2 : 1;  // ESC = and the like, or a character
    } else {
      return "unexpected byte at " + std::to_string(at);
    }
    if (!error.empty()) return error;
    at += used;
  }
  return {};
}

std::string PixelTerminal::Place(const std::string& rgb, int width, int height) {
  int x0 = (col_ - left_) * kCellWidth, y0 = (row_ - top_) * kCellHeight;
  if (width != kWidth || x0 != 0 || y0 < 0 || y0 + height > kHeight) return "image out of place";
  if (rgb.size() != static_cast<size_t>(width) * height * 3) return "image of the wrong size";
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const char* p = rgb.data() + (static_cast<size_t>(y) * width + x) * 3;
      std::copy(p, p + 3, rgb_.begin() + (static_cast<size_t>(y0 + y) * kWidth + x0 + x) * 3);
    }
  ++images_;
  return {};
}

std::string PixelTerminal::Kitty(std::string_view body) {
  size_t semi = body.find(';');
  auto keys = Keys(body.substr(0, semi), ',');
  std::string_view payload = semi == std::string_view::npos ? "" : body.substr(semi + 1);
  if (keys.count("a") && keys["a"] == "d") {  // deleted: the cells show again (blank)
    std::fill(rgb_.begin(), rgb_.end(), 0);
    return {};
  }
  if (keys.count("a")) {
    if (keys["a"] != "T" || keys["f"] != "24" || keys["q"] != "2" || keys["C"] != "1") return "kitty keys";
    kitty_ = keys;
    data_.clear();
  }
  data_ += payload;
  if (keys["m"] == "1") return {};
  std::string packed = FromBase64(data_);
  int width = std::stoi(kitty_["s"]), height = std::stoi(kitty_["v"]);
  if (kitty_["c"] != "80" || std::stoi(kitty_["r"]) * kCellHeight != height) return "kitty cells";
  std::string rgb(static_cast<size_t>(width) * height * 3, '\0');
  uLongf size = rgb.size();
  if (kitty_["o"] == "z") {
    if (uncompress(reinterpret_cast<Bytef*>(rgb.data()), &size, reinterpret_cast<const Bytef*>(packed.data()),
                   packed.size()) != Z_OK ||
        size != rgb.size())
      return "kitty zlib";
  } else {
    rgb = packed;
  }
  return Place(rgb, width, height);
}

std::string PixelTerminal::Iterm2(std::string_view body) {
  size_t colon = body.find(':');
  if (colon == std::string_view::npos) return "iTerm2 without data";
  auto keys = Keys(body.substr(0, colon), ';');
  std::string file = FromBase64(body.substr(colon + 1));
  if (keys["inline"] != "1" || keys["width"] != "80" || keys["preserveAspectRatio"] != "0" ||
      std::stoul(keys["size"]) != file.size())
    return "iTerm2 keys";
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, file.data(), file.size())) return "not a PNG";
  png.format = PNG_FORMAT_RGB;
  std::string rgb(PNG_IMAGE_SIZE(png), '\0');
  if (!png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr)) return "bad PNG";
  if (std::stoi(keys["height"]) * kCellHeight != static_cast<int>(png.height)) return "iTerm2 cells";
  return Place(rgb, static_cast<int>(png.width), static_cast<int>(png.height));
}

// DCS P1;P2;P3 q "1;1;W;H #n;2;r;g;b ... sixels ST
std::string PixelTerminal::Sixel(std::string_view body) {
  size_t q = body.find('q');
  if (q == std::string_view::npos || body.substr(0, q) != "0;1;0") return "sixel parameters";
  std::map<int, Rgb> colours;
  int colour = 0, x = 0, y = 0, width = 0, height = 0;
  std::string rgb;
  auto number = [&](size_t& i) {
    int n = 0;
    while (i < body.size() && body[i] >= '0' && body[i] <= '9') n = n * 10 + (body[i++] - '0');
    return n;
  };
  auto level = [](int percent) { return static_cast<uint8_t>((percent * 255 + 50) / 100); };
  for (size_t i = q + 1; i < body.size();) {
    char c = body[i];
    if (c == '"') {
      ++i;
      number(i), ++i, number(i), ++i;
      width = number(i), ++i;
      height = number(i);
      rgb.assign(static_cast<size_t>(width) * height * 3, '\0');
    } else if (c == '#') {
      ++i;
      colour = number(i);
      if (i < body.size() && body[i] == ';') {
        ++i;
        if (number(i) != 2) return "sixel colour space";
        ++i;
        int r = number(i);
        ++i;
        int g = number(i);
        ++i;
        int b = number(i);
        colours[colour] = {level(r), level(g), level(b)};
      }
    } else if (c == '$') {
      x = 0, ++i;
    } else if (c == '-') {
      x = 0, y += 6, ++i;
    } else if (c == '!' || (c >= 0x3F && c <= 0x7E)) {
      int repeat = 1;
      if (c == '!') {
        ++i;
        repeat = number(i);
        c = body[i];
      }
      ++i;
      if (!colours.count(colour)) return "sixel colour never defined";
      int bits = c - 0x3F;
      for (int k = 0; k < repeat; ++k, ++x)
        for (int b = 0; b < 6; ++b)
          if (bits & (1 << b)) {
            if (x >= width || y + b >= height) return "sixel beyond its raster";
            char* p = rgb.data() + (static_cast<size_t>(y + b) * width + x) * 3;
            p[0] = static_cast<char>(colours[colour].r), p[1] = static_cast<char>(colours[colour].g),
            p[2] = static_cast<char>(colours[colour].b);
          }
    } else {
      return "unknown sixel byte";
    }
  }
  return Place(rgb, width, height);
}

uint8_t SixelLevel(uint8_t v) { return static_cast<uint8_t>(((v * 100 + 127) / 255 * 255 + 50) / 100); }
