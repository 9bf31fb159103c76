#pragma once

#include <cstdint>
#include <vector>

#include "raster/FillerTableInit.h"
#include "raster/Raster.h"
#include "raster/RasterTypes.h"

namespace Orvo::test {

// Puts the widest filler variant back in the table however a test that
// switched variants ends.
struct BestFillersAfterwards {
  ~BestFillersAfterwards() { FillTriangleTable(); }
};

// Scrambles a counter into well-spread bits: texels and placements that
// look random but are the same in every run.
inline uint32_t Mix(uint32_t n) {
  n ^= n >> 16;
  n *= 0x7FEB352Du;
  n ^= n >> 15;
  n *= 0x846CA68Bu;
  return n ^ (n >> 16);
}

// A vertex colour as the entry stores it: each channel shifted left by 16.
struct FixedColor {
  int32_t a, r, g, b;
};

inline FixedColor Opaque16(uint32_t argb) {
  return {static_cast<int32_t>((argb >> 24) << 16), static_cast<int32_t>(((argb >> 16) & 0xFF) << 16),
          static_cast<int32_t>(((argb >> 8) & 0xFF) << 16), static_cast<int32_t>((argb & 0xFF) << 16)};
}

// What one pixel draw needs: the filler, the attributes (constant over the
// triangle), the texture and the colour.
struct PixelDraw {
  uint32_t index;
  FixedColor vertex{0, 0, 0, 0};
  int32_t u = 0x8000;  // texel 0's centre
  int32_t v = 0x8000;
  std::vector<uint32_t> texels{};
  int32_t textureWidth = 1;
  RasterColor color{255, 255, 255, 255};
};

// Draws the triangle (0, 0), (1, 0), (0, 1), which covers pixel (0, 0) alone,
// over a one-pixel destination and returns the pixel.
template <class Pixel>
Pixel DrawOnePixel(const PixelDraw& d, Pixel dest) {
  InitTriangleFillers();
  RasterVertex vertices[3];
  const int32_t positions[3][2] = {{0, 0}, {0x10000, 0}, {0, 0x10000}};
  for (int i = 0; i < 3; ++i) {
    vertices[i] = RasterVertex{positions[i][0], positions[i][1], d.vertex.a, d.vertex.r, d.vertex.g, d.vertex.b,
                               d.u, d.v};
  }
  const RasterTexture texture{d.texels.data(), d.textureWidth, static_cast<uint32_t>(d.texels.size())};
  Pixel pixels[2] = {dest, static_cast<Pixel>(0x5A5A5A5Au)};  // the second one must stay
  gTriangleFillers[d.index](vertices, pixels, sizeof(Pixel), texture, d.color, kAllRasterRows);
  if (pixels[1] != static_cast<Pixel>(0x5A5A5A5Au)) return static_cast<Pixel>(0xDEADBEEFu);
  return pixels[0];
}

// Fixed-point coordinates of a pixel position.
constexpr int32_t Px(double pixels) { return static_cast<int32_t>(pixels * 65536.0); }

}  // namespace Orvo::test
