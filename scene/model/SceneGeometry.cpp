// Points, the approximate square root and the segment test of the
// scene engine.

#include "scene/model/SceneGeometry.h"

#include <bit>
#include <cstdint>

namespace Orvo {

// Estimates lengths from a bit-level inverse square root and tests quads for overlap by corners
// and edges. Integer arithmetic halves and negates the exponent for a first guess, which one
// correction step refines. ScenePoint's lengths and scaling inherit the small error: (3, 4)
// measures about 5.018.
float FastInverseSqrt(float v) {
  const uint32_t bits = (0xBE800000u - std::bit_cast<uint32_t>(v)) >> 1;
  const float y0 = std::bit_cast<float>(bits);
  // For v = 2 the guess 0.75 becomes about 0.7059, against a true 0.7071. Zero gives a large
  // finite number, so normalising a zero vector leaves it zero.
  return y0 * (1.47f - 0.47f * v * y0 * y0);
}

float ScenePoint::Length() const { return 1.0f / FastInverseSqrt(mX * mX + mY * mY); }

float ScenePoint::Distance(const ScenePoint& other) const {
  const float dx = other.mX - mX;
  const float dy = other.mY - mY;
  return 1.0f / FastInverseSqrt(dx * dx + dy * dy);
}

void ScenePoint::Normalize(float length) {
  const float f = FastInverseSqrt(mX * mX + mY * mY) * length;
  mX *= f;
  mY *= f;
}

bool SegmentsIntersect(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4) {
  const float d = (x2 - x1) * (y4 - y3) - (y2 - y1) * (x4 - x3);
  // Parallel segments count as not crossing, even when they lie on top of each other.
  if (d == 0.0f) return false;
  const float ua = ((x4 - x3) * (y1 - y3) - (y4 - y3) * (x1 - x3)) / d;
  const float ub = ((x2 - x1) * (y1 - y3) - (y2 - y1) * (x1 - x3)) / d;
  return ua >= 0.0f && ua <= 1.0f && ub >= 0.0f && ub <= 1.0f;
}

ScenePoint QuadCentre(const SceneQuad& quad) {
  const FloatPoint* c = quad.mCorners;
  return ScenePoint((c[0].mX + c[1].mX + c[2].mX + c[3].mX) * 0.25f, (c[0].mY + c[1].mY + c[2].mY + c[3].mY) * 0.25f);
}

namespace {

bool HoldsAllCorners(const SceneQuad& outer, const SceneQuad& inner) {
  for (const FloatPoint& corner : inner.mCorners) {
    if (!outer.Contains(corner)) return false;
  }
  return true;
}

}  // namespace

bool QuadsOverlap(const SceneQuad& a, const SceneQuad& b) {
  // A quad strictly inside the other crosses none of its edges, so the loop below would miss it.
  if (HoldsAllCorners(a, b) || HoldsAllCorners(b, a)) return true;
  for (int i = 0; i < 4; ++i) {
    const FloatPoint& a1 = a.mCorners[i];
    const FloatPoint& a2 = a.mCorners[(i + 1) % 4];
    for (int j = 0; j < 4; ++j) {
      const FloatPoint& b1 = b.mCorners[j];
      const FloatPoint& b2 = b.mCorners[(j + 1) % 4];
      if (SegmentsIntersect(a1.mX, a1.mY, a2.mX, a2.mY, b1.mX, b1.mY, b2.mX, b2.mY)) return true;
    }
  }
  return false;
}

}  // namespace Orvo
