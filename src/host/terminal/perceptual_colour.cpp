#include "host/terminal/perceptual_colour.h"

#include <array>
#include <cmath>

namespace host {
namespace {

// Below this chroma a colour shows no hue worth keeping: the PC-9801's
// greys are exact, and one that a single palette level tints, such as
// (7, 7, 8), reads as a grey.
constexpr float kGreyChroma = 13.0f;

// sRGB's 8-bit levels as linear light.
const std::array<float, 256>& LinearLevels() {
  static const std::array<float, 256> levels = [] {
    std::array<float, 256> out{};
    for (int i = 0; i < 256; ++i) {
      float v = static_cast<float>(i) / 255.0f;
      out[i] = v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    }
    return out;
  }();
  return levels;
}

float LabCurve(float t) {
  constexpr float kEpsilon = 216.0f / 24389.0f, kKappa = 24389.0f / 27.0f;
  return t > kEpsilon ? std::cbrt(t) : (kKappa * t + 16.0f) / 116.0f;
}

}  // namespace

Lab ToLab(Rgb c) {
  const std::array<float, 256>& linear = LinearLevels();
  float r = linear[c.r], g = linear[c.g], b = linear[c.b];
  // XYZ relative to the D65 white.
  float x = LabCurve((0.4124564f * r + 0.3575761f * g + 0.1804375f * b) / 0.95047f);
  float y = LabCurve(0.2126729f * r + 0.7151522f * g + 0.0721750f * b);
  float z = LabCurve((0.0193339f * r + 0.1191920f * g + 0.9503041f * b) / 1.08883f);
  return {116.0f * y - 16.0f, 500.0f * (x - y), 200.0f * (y - z)};
}

float LookDistance(const Lab& x, const Lab& y) {
  float dl = x.l - y.l, da = x.a - y.a, db = x.b - y.b;
  return dl * dl + da * da + db * db;
}

bool IsGrey(const Lab& c) { return c.a * c.a + c.b * c.b < kGreyChroma * kGreyChroma; }

}  // namespace host
