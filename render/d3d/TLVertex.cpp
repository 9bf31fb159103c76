/*
 * Computes the vertex between two others for both vertex layouts, with shared code for position
 * and colours and separate code for the texture pairs.
 */
#include "render/d3d/TLVertex.h"

#include <algorithm>
#include <cmath>

namespace Orvo {

namespace {

uint32_t LerpByte(uint32_t a, uint32_t b, float t) {
  // The rounded value is the step, not the sum: from b = 10 to a = 15 at t = 0.5 the step 2.5
  // becomes 2, giving 12.
  const float delta = t * (static_cast<float>(a) - static_cast<float>(b));
  const float value = static_cast<float>(b) + std::nearbyint(delta);
  // t outside 0..1 must not wrap into the neighbouring channel.
  return static_cast<uint32_t>(std::clamp(value, 0.0f, 255.0f));
}

uint32_t LerpColor(uint32_t a, uint32_t b, float t, bool opaque) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const uint32_t byte = LerpByte((a >> shift) & 0xFFu, (b >> shift) & 0xFFu, t);
    out |= byte << shift;
  }
  if (opaque) out |= 0xFF000000u;
  return out;
}

// out must come in as a copy of b: each field is read as b's value before it is overwritten, and z
// and rhw are simply left.
template <typename Vertex>
void LerpCommon(const Vertex& a, Vertex& out, float t) {
  out.x = out.x + t * (a.x - out.x);
  out.y = out.y + t * (a.y - out.y);
  if (a.diffuse != out.diffuse) out.diffuse = LerpColor(a.diffuse, out.diffuse, t, false);
  // Equal specular colours skip this, so their alpha stays as it was.
  if (a.specular != out.specular) out.specular = LerpColor(a.specular, out.specular, t, true);
}

}  // namespace

TLVertex LerpTLVertex(const TLVertex& a, const TLVertex& b, float t) {
  TLVertex out = b;
  LerpCommon(a, out, t);
  out.u = b.u + t * (a.u - b.u);
  out.v = b.v + t * (a.v - b.v);
  return out;
}

TLVertex2 LerpTLVertex2(const TLVertex2& a, const TLVertex2& b, float t) {
  TLVertex2 out = b;
  LerpCommon(a, out, t);
  out.u1 = b.u1 + t * (a.u1 - b.u1);
  out.v1 = b.v1 + t * (a.v1 - b.v1);
  out.u2 = b.u2 + t * (a.u2 - b.u2);
  out.v2 = b.v2 + t * (a.v2 - b.v2);
  return out;
}

}  // namespace Orvo
