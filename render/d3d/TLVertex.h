#pragma once

#include <cstdint>

namespace Orvo {

// Pre-transformed, lit vertex of the 3D path: screen x, y, depth z, reciprocal
// w, diffuse and specular colours as 0xAARRGGBB, one texture pair. The layout
// is what the device reads, so no padding and no reordering.
struct TLVertex {
  float x = 0;
  float y = 0;
  float z = 0;
  float rhw = 0;
  uint32_t diffuse = 0;
  uint32_t specular = 0;
  float u = 0;
  float v = 0;
};

// The same with a second texture pair (u2, v2) for two-texture drawing.
struct TLVertex2 {
  float x = 0;
  float y = 0;
  float z = 0;
  float rhw = 0;
  uint32_t diffuse = 0;
  uint32_t specular = 0;
  float u1 = 0;
  float v1 = 0;
  float u2 = 0;
  float v2 = 0;
};

// A screen-space vertex at depth 0 with rhw 1, no specular colour.
inline TLVertex MakeTLVertex(float x, float y, uint32_t diffuse, float u, float v) {
  TLVertex t;
  t.x = x;
  t.y = y;
  t.rhw = 1.0f;
  t.diffuse = diffuse;
  t.u = u;
  t.v = v;
  return t;
}

static_assert(sizeof(TLVertex) == 32, "TLVertex is eight 32-bit fields");
static_assert(sizeof(TLVertex2) == 40, "TLVertex2 is ten 32-bit fields");

// The vertex at fraction t from b towards a (t = 0 gives b). Positions and
// texture pairs are linear; z and rhw stay b's. Colours are only touched when
// they differ: every diffuse byte is interpolated (rounded to nearest, ties to
// even), the specular RGB likewise with its alpha set to 255.
TLVertex LerpTLVertex(const TLVertex& a, const TLVertex& b, float t);
TLVertex2 LerpTLVertex2(const TLVertex2& a, const TLVertex2& b, float t);

}  // namespace Orvo
