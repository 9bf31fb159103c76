#pragma once

#include "raster/RasterIsa.h"
#include <array>
#include <cstdint>

// The four destination formats of the fillers: how a colour is written
// opaque, how a premultiplied colour is blended over what is there, and the
// premultiplied colour of a Gouraud pixel. Colours travel as words
// 0x00RRGGBB with every channel 0..255; blend alphas stay at or below 240.
namespace Orvo {
inline namespace SILVA_RASTER_ISA {

// Reciprocals 2^32 / G (plus one) for the combined coverage G = 1..256 of the
// ARGB blend: n × m >> 32 equals n / G for every numerator below 2^17, which
// bounds every numerator of the blend.
constexpr std::array<uint64_t, 257> MakeCoverageReciprocals() {
  std::array<uint64_t, 257> table{};
  for (uint64_t coverage = 1; coverage <= 256; ++coverage) table[coverage] = (uint64_t{1} << 32) / coverage + 1;
  return table;
}
inline constexpr std::array<uint64_t, 257> kArgbCoverageReciprocal = MakeCoverageReciprocals();

inline uint32_t DivideByCoverage(uint32_t numerator, uint32_t coverage) {
  return static_cast<uint32_t>((numerator * kArgbCoverageReciprocal[coverage]) >> 32);
}

// Each channel of a colour word times alpha, shifted right by 8.
inline uint32_t ScaleColor(uint32_t color, uint32_t alpha) {
  return ((((color & 0xFF00FFu) * alpha) >> 8) & 0xFF00FFu) | ((((color & 0xFF00u) * alpha) >> 8) & 0xFF00u);
}

// Each channel of a colour word times its own factor, shifted right by 8 and
// kept to 8 bits (the red product may wrap; its kept bits are still right).
inline uint32_t ModulateColor(uint32_t color, uint32_t red, uint32_t green, uint32_t blue) {
  return ((((color & 0xFF0000u) * red) & 0xFF000000u) | (((color & 0xFF00u) * green) & 0xFF0000u) |
          (((color & 0xFFu) * blue) & 0xFF00u)) >>
         8;
}

// Colour word of the integer parts (bits 16..23) of three 16.16 channels.
inline uint32_t ColorFromFixedChannels(uint32_t r, uint32_t g, uint32_t b) {
  return (r & 0xFF0000u) | ((g >> 8) & 0xFF00u) | ((b >> 16) & 0xFFu);
}

// 32-bit pixels with alpha. Source over a destination that keeps its alpha:
// the destination colour enters premultiplied by its own alpha and the sum is
// divided by the combined coverage, so the stored colour is straight.
struct ArgbTarget {
  using Pixel = uint32_t;

  static Pixel Opaque(uint32_t color) { return color | 0xFF000000u; }

  static void Blend(Pixel* pixel, uint32_t alpha, uint32_t premultiplied) {
    const uint32_t d = *pixel;
    const uint32_t da = d >> 24;
    const uint32_t inverse = 256u - alpha;
    if (da == 255u && alpha != 0u) {
      // Over an opaque pixel the coverage is 256, so the division is a shift.
      // Each channel is kept to 8 bits on its own, as the division's result is.
      const uint32_t kept = ScaleColor(d, 255u);
      const uint32_t redBlue = ((((kept & 0xFF00FFu) * inverse) >> 8) & 0xFF00FFu) + (premultiplied & 0xFF00FFu);
      const uint32_t green = ((((kept & 0xFF00u) * inverse) >> 8) & 0xFF00u) + (premultiplied & 0xFF00u);
      *pixel = 0xFF000000u | (redBlue & 0xFF00FFu) | (green & 0xFF00u);
      return;
    }
    const uint32_t coverage = 256u - (((256u - da) * inverse) >> 8);
    // Nothing over nothing: no coverage to divide by, and nothing to add.
    if (coverage == 0) return;
    const uint32_t red = DivideByCoverage(((premultiplied >> 16) & 0xFFu) * 256u + (((d >> 16) & 0xFFu) * da >> 8) * inverse, coverage);
    const uint32_t green = DivideByCoverage(((premultiplied >> 8) & 0xFFu) * 256u + (((d >> 8) & 0xFFu) * da >> 8) * inverse, coverage);
    const uint32_t blue = DivideByCoverage((premultiplied & 0xFFu) * 256u + ((d & 0xFFu) * da >> 8) * inverse, coverage);
    *pixel = ((coverage - 1u) << 24) | ((red & 0xFFu) << 16) | ((green & 0xFFu) << 8) | (blue & 0xFFu);
  }

  // Red keeps all 16 fraction bits of its channel, green 8, blue none.
  static uint32_t GouraudPremultiplied(uint32_t r, uint32_t g, uint32_t b, uint32_t alpha) {
    return (((r * alpha) >> 24) & 0xFFu) << 16 | ((((g >> 8) * alpha) >> 16) & 0xFFu) << 8 |
           ((((b >> 16) * alpha) >> 8) & 0xFFu);
  }
};

// 32-bit pixels whose top byte means nothing: it is never read and every
// written pixel gets 0xFF there.
struct X888Target {
  using Pixel = uint32_t;

  static Pixel Opaque(uint32_t color) { return color | 0xFF000000u; }

  static void Blend(Pixel* pixel, uint32_t alpha, uint32_t premultiplied) {
    *pixel = 0xFF000000u | (premultiplied + ScaleColor(*pixel, 255u - alpha));
  }

  static uint32_t GouraudPremultiplied(uint32_t r, uint32_t g, uint32_t b, uint32_t alpha) {
    return ScaleColor(ColorFromFixedChannels(r, g, b), alpha);
  }
};

// 16-bit 5-6-5 pixels. The kept destination scales red and blue in one
// product and green in another; the sum with the packed source never carries.
struct Rgb565Target {
  using Pixel = uint16_t;

  static uint32_t Pack(uint32_t color) {
    return ((color >> 8) & 0xF800u) | ((color >> 5) & 0x07E0u) | ((color >> 3) & 0x001Fu);
  }
  static Pixel Opaque(uint32_t color) { return static_cast<Pixel>(Pack(color)); }

  static uint32_t KeptDestination(uint32_t d, uint32_t alpha) {
    const uint32_t factor = (255u - alpha) >> 3;
    const uint32_t redBlue = ((d & 0xF81Fu) * factor) >> 5;
    const uint32_t green = ((d & 0x07E0u) * factor) >> 5;
    return (green & 0x07E0u) | (redBlue & 0xF81Fu);
  }

  static void Blend(Pixel* pixel, uint32_t alpha, uint32_t premultiplied) {
    *pixel = static_cast<Pixel>(KeptDestination(*pixel, alpha) + Pack(premultiplied));
  }

  static uint32_t GouraudPremultiplied(uint32_t r, uint32_t g, uint32_t b, uint32_t alpha) {
    return ScaleColor(ColorFromFixedChannels(r, g, b), alpha);
  }
};

// 16-bit 5-5-5 pixels; bit 15 belongs to no channel and is written 0.
struct Rgb555Target {
  using Pixel = uint16_t;

  static uint32_t Pack(uint32_t color) {
    return ((color >> 9) & 0x7C00u) | ((color >> 6) & 0x03E0u) | ((color >> 3) & 0x001Fu);
  }
  static Pixel Opaque(uint32_t color) { return static_cast<Pixel>(Pack(color)); }

  static uint32_t KeptDestination(uint32_t d, uint32_t alpha) {
    const uint32_t factor = (255u - alpha) >> 3;
    return ((((d & 0x7C1Fu) * factor) >> 5) & 0x7C1Fu) | ((((d & 0x03E0u) * factor) >> 5) & 0x03E0u);
  }

  static void Blend(Pixel* pixel, uint32_t alpha, uint32_t premultiplied) {
    *pixel = static_cast<Pixel>(KeptDestination(*pixel, alpha) + Pack(premultiplied));
  }

  static uint32_t GouraudPremultiplied(uint32_t r, uint32_t g, uint32_t b, uint32_t alpha) {
    return ScaleColor(ColorFromFixedChannels(r, g, b), alpha);
  }
};

}  // namespace SILVA_RASTER_ISA
}  // namespace Orvo
