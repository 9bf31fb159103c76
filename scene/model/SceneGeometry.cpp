// Points, the approximate square root and the segment test of the
// scene engine.

#include "scene/model/SceneGeometry.h"

#include <bit>
#include <cstdint>

namespace Orvo {

float FastInverseSqrt(float v) {
  const uint32_t bits = (0xBE800000u - std::bit_cast<uint32_t>(v)) >> 1;
  const float y0 = std::bit_cast<float>(bits);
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
  if (d == 0.0f) return false;
  const float ua = ((x4 - x3) * (y1 - y3) - (y4 - y3) * (x1 - x3)) / d;
  const float ub = ((x2 - x1) * (y1 - y3) - (y2 - y1) * (x1 - x3)) / d;
  return ua >= 0.0f && ua <= 1.0f && ub >= 0.0f && ub <= 1.0f;
}

}  // namespace Orvo
