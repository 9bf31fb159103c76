#pragma once

#include "raster/RasterIsa.h"
#include <cstdint>

#include "raster/FixedPoint.h"
#include "raster/RasterTypes.h"

// The two ways a textured filler reads its texture. Neither clamps nor wraps
// u and v: every texel read is guarded by the texel count, and a texel outside
// reads as 0 (transparent black).
namespace Orvo {
inline namespace SILVA_RASTER_ISA {

inline uint32_t ReadTexel(const RasterTexture& texture, uint32_t index) {
  return index < texture.texelCount ? texture.bits[index] : 0u;
}

// The texel under (u, v): integer parts by logical shifts, index in 32-bit
// wrapping arithmetic, so a slightly negative u lands on column 65535.
inline uint32_t NearestTexel(const RasterTexture& texture, uint32_t u, uint32_t v) {
  const uint32_t index = static_cast<uint32_t>(texture.width) * (v >> 16) + (u >> 16);
  return ReadTexel(texture, index);
}

// A bilinear sample: colour premultiplied by the interpolated alpha, as
// 0x00RRGGBB, and that alpha (at most 254).
struct BilinearResult {
  uint32_t color;
  uint32_t alpha;
};

// The four weights of a bilinear sample from the sub-texel position; each
// fraction is made odd so no product overflows 32 bits.
struct BilinearWeights {
  uint32_t w00, w01, w10, w11;
};

inline BilinearWeights MakeBilinearWeights(uint32_t shiftedU, uint32_t shiftedV) {
  const uint32_t wu = (shiftedU & 0xFFFEu) + 1u;
  const uint32_t wv = (shiftedV & 0xFFFEu) + 1u;
  return {((0x10000u - wu) * (0x10000u - wv)) >> 16, (wu * (0x10000u - wv)) >> 16, ((0x10000u - wu) * wv) >> 16,
          (wu * wv) >> 16};
}

// Blends four texels with the weights, each weight scaled by its texel's own
// alpha. Red and blue travel together in one product, green alone: their sums
// stay below 255 × 254, so the fields never meet.
inline BilinearResult BlendFourTexels(uint32_t t00, uint32_t t01, uint32_t t10, uint32_t t11,
                                      const BilinearWeights& w) {
  const uint32_t a00 = (w.w00 * (t00 >> 24)) >> 16;
  const uint32_t a01 = (w.w01 * (t01 >> 24)) >> 16;
  const uint32_t a10 = (w.w10 * (t10 >> 24)) >> 16;
  const uint32_t a11 = (w.w11 * (t11 >> 24)) >> 16;
  const uint32_t rb = (t00 & 0xFF00FFu) * a00 + (t01 & 0xFF00FFu) * a01 + (t10 & 0xFF00FFu) * a10 +
                      (t11 & 0xFF00FFu) * a11;
  const uint32_t g = (t00 & 0xFF00u) * a00 + (t01 & 0xFF00u) * a01 + (t10 & 0xFF00u) * a10 + (t11 & 0xFF00u) * a11;
  return {((rb >> 8) & 0xFF00FFu) | ((g >> 8) & 0xFF00u), a00 + a01 + a10 + a11};
}

// The bilinear sample at (u, v): the grid is shifted by half a texel, the four
// neighbours are not clamped (the right neighbour of a row's last texel is the
// next row's first one) and each is read only inside the texel count.
inline BilinearResult BilinearSample(const RasterTexture& texture, uint32_t u, uint32_t v) {
  const uint32_t su = u - 0x8000u;
  const uint32_t sv = v - 0x8000u;
  const int32_t column = static_cast<int32_t>(su) >> 16;
  const int32_t row = static_cast<int32_t>(sv) >> 16;
  const uint32_t width = static_cast<uint32_t>(texture.width);
  const uint32_t index = width * static_cast<uint32_t>(row) + static_cast<uint32_t>(column);
  const uint32_t t00 = ReadTexel(texture, index);
  const uint32_t t01 = ReadTexel(texture, index + 1u);
  const uint32_t t10 = ReadTexel(texture, index + width);
  const uint32_t t11 = ReadTexel(texture, index + width + 1u);
  return BlendFourTexels(t00, t01, t10, t11, MakeBilinearWeights(su, sv));
}

}  // namespace SILVA_RASTER_ISA
}  // namespace Orvo
