#include "host/terminal/sixel_encoder.h"

#include <array>
#include <unordered_map>
#include <vector>

namespace host {
namespace {

constexpr int kMaxRegisters = 256;

uint32_t Key(Rgb c) { return static_cast<uint32_t>(c.r) << 16 | c.g << 8 | c.b; }

// One colour's row of sixels, run-length coded; trailing empty sixels
// are left out.
void AppendRun(std::string& out, char sixel, int count) {
  if (count > 3) {
    out += '!';
    out += std::to_string(count);
    out += sixel;
  } else {
    out.append(static_cast<size_t>(count), sixel);
  }
}

}  // namespace

int SixelPercent(uint8_t v) { return (v * 100 + 127) / 255; }

std::string EncodeSixel(const Image& image, int top, int bottom) {
  const int height = bottom - top;
  // Registers in the order the colours first appear; a colour beyond the
  // last register takes the nearest one (never on this machine's screen).
  std::vector<Rgb> colours;
  std::unordered_map<uint32_t, int> registers;
  std::vector<uint8_t> index(static_cast<size_t>(kScreenWidth) * height);
  uint32_t lastKey = 0xFFFFFFFF;  // runs of one colour skip the lookup
  int lastRegister = 0;
  for (int y = top; y < bottom; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      Rgb c = image.at(x, y);
      if (Key(c) == lastKey) {
        index[static_cast<size_t>(y - top) * kScreenWidth + x] = static_cast<uint8_t>(lastRegister);
        continue;
      }
      auto [it, added] = registers.try_emplace(Key(c), static_cast<int>(colours.size()));
      if (added) {
        if (colours.size() < kMaxRegisters) {
          colours.push_back(c);
        } else {
          int best = 0, bestDist = 1 << 30;
          for (int i = 0; i < kMaxRegisters; ++i) {
            int dr = colours[i].r - c.r, dg = colours[i].g - c.g, db = colours[i].b - c.b;
            int d = dr * dr + dg * dg + db * db;
            if (d < bestDist) best = i, bestDist = d;
          }
          it->second = best;
        }
      }
      lastKey = Key(c);
      lastRegister = it->second;
      index[static_cast<size_t>(y - top) * kScreenWidth + x] = static_cast<uint8_t>(it->second);
    }
  }
  // P2 = 1: pixels of no colour stay as they are (the rows after the last
  // one in the final band).
  std::string out = "\x1bP0;1;0q\"1;1;" + std::to_string(kScreenWidth) + ";" + std::to_string(height);
  for (size_t i = 0; i < colours.size(); ++i) {
    out += '#';
    out += std::to_string(i);
    out += ";2;";
    out += std::to_string(SixelPercent(colours[i].r)) + ";" + std::to_string(SixelPercent(colours[i].g)) + ";" +
           std::to_string(SixelPercent(colours[i].b));
  }
  // One pass over a band's pixels sets each colour's sixels.
  std::vector<uint8_t> bits(static_cast<size_t>(colours.size()) * kScreenWidth);
  for (int band = 0; band < height; band += 6) {
    if (band > 0) out += '-';
    std::fill(bits.begin(), bits.end(), 0);
    std::array<bool, kMaxRegisters> used{};
    for (int y = band; y < band + 6 && y < height; ++y)
      for (int x = 0; x < kScreenWidth; ++x) {
        uint8_t reg = index[static_cast<size_t>(y) * kScreenWidth + x];
        used[reg] = true;
        bits[static_cast<size_t>(reg) * kScreenWidth + x] |= static_cast<uint8_t>(1 << (y - band));
      }
    bool first = true;
    for (size_t reg = 0; reg < colours.size(); ++reg) {
      if (!used[reg]) continue;
      const uint8_t* row = bits.data() + reg * kScreenWidth;
      int end = kScreenWidth;
      while (end > 0 && row[end - 1] == 0) --end;
      if (!first) out += '$';
      first = false;
      out += '#';
      out += std::to_string(reg);
      for (int x = 0; x < end;) {
        int run = 1;
        while (x + run < end && row[x + run] == row[x]) ++run;
        AppendRun(out, static_cast<char>(0x3F + row[x]), run);
        x += run;
      }
    }
  }
  out += "\x1b\\";
  return out;
}

}  // namespace host
