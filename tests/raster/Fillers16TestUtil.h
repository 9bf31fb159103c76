/*
 * Builds the case records and one-pixel draws for table tests on 16-bit destinations, with vertex
 * alpha left in raw 16.16 so that a case can sit a fraction above a threshold.
 */
#pragma once

#include "tests/raster/RasterTestUtil.h"

namespace Orvo::test {

struct Case16 {
  const char* name;
  PixelDraw draw;
  uint16_t dest;
  uint16_t expected;
};

inline PixelDraw Gouraud16(uint32_t index, int32_t alpha, uint32_t rgb) {
  FixedColor v = Opaque16(rgb);
  v.a = alpha;
  return PixelDraw{index, v};
}

inline PixelDraw Textured16(uint32_t index, uint32_t texel, RasterColor color = {255, 255, 255, 255},
                            FixedColor vertex = Opaque16(0xFFFFFFFFu)) {
  PixelDraw d{index};
  d.texels = {texel};
  d.color = color;
  d.vertex = vertex;
  return d;
}

inline PixelDraw OutsideTexture16(uint32_t index, RasterColor color = {255, 255, 255, 255}) {
  PixelDraw d = Textured16(index, 0xFFFFFFFFu, color);
  // Column 1 of a texture one texel wide, so texel index 1 lies past the single texel.
  d.u = 0x18000;
  return d;
}

inline PixelDraw Bilinear16(uint32_t index, bool between) {
  PixelDraw d{index};
  d.texels = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
  d.textureWidth = 2;
  d.u = d.v = between ? 0x10000 : 0x8000;
  return d;
}

}  // namespace Orvo::test
